"""Renders SVG text to an RGBA picture with rsvg-convert, the build host's SVG rasteriser."""
import io
import os
import shutil
import subprocess

from PIL import Image


def rsvg_program():
    # The build passes the program it found at configure time; by hand, take it from PATH.
    program = os.environ.get("KERIMO_RSVG") or shutil.which("rsvg-convert")
    if not program:
        raise SystemExit("rsvg-convert not found (Debian package librsvg2-bin)")
    return program


def document(width, height, body, defs=""):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">'
        f"<defs>{defs}</defs>{body}</svg>"
    )


def render(svg_text, width, height, scale=1):
    """Rasterises at `scale` times the size and scales down, for smoother fine detail."""
    result = subprocess.run(
        [rsvg_program(), "--format", "png", "--width", str(width * scale),
         "--height", str(height * scale)],
        input=svg_text.encode("utf-8"), capture_output=True, check=False)
    if result.returncode != 0:
        raise SystemExit("rsvg-convert failed: " + result.stderr.decode(errors="replace"))
    picture = Image.open(io.BytesIO(result.stdout)).convert("RGBA")
    if scale != 1:
        picture = picture.resize((width, height), Image.Resampling.LANCZOS)
    return picture
