#!/usr/bin/env bash
# Generates the ja_JP.UTF-8 locale when the system lacks it (with sudo when not root). The game's
# texts are code page 932; Wine draws them and its own dialogs in Japanese under this locale.
# Needs Debian's `locales` package (tools/install-deps.sh windows).
set -euo pipefail

if locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
    exit 0
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
echo "Generating the ja_JP.UTF-8 locale"
if grep -q '^# *ja_JP\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    "${sudo_cmd[@]}" sed -i 's/^# *\(ja_JP\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
elif ! grep -q '^ja_JP\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'ja_JP.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
fi
"${sudo_cmd[@]}" locale-gen
