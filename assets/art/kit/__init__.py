"""Shared helpers for the picture generators: SVG rendering, palette pictures, icons."""
