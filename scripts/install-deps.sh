#!/usr/bin/env bash
# Installs the Debian packages the application, its tests and its benchmark need.
# Quick when everything is already there: it asks apt only for what is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-charts-dev libqt6opengl6-dev
  qt6-l10n-tools qt6-tools-dev qt6-tools-dev-tools libgl-dev
  libsqlite3-dev libsodium-dev
  libqrencode-dev libzxing-dev
  libxlsxwriter-dev libzip-dev libpugixml-dev libfreexl-dev
  libpoppler-qt6-dev libtesseract-dev libleptonica-dev tesseract-ocr-eng
  fonts-noto-core fonts-noto-color-emoji
  xvfb xauth poppler-utils
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
