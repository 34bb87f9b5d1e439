#!/bin/sh
# Fills a resources folder with everything the program reads from it:
#   tools/install_resources.sh BUILD_DIR DEST_DIR
# The pictures are drawn by the resource generator of BUILD_DIR into DEST_DIR/Images; the
# factory bank is copied from the repository into DEST_DIR/Presets/Factory.
set -eu

if [ "$#" -ne 2 ]; then
    echo "usage: $0 BUILD_DIR DEST_DIR" >&2
    exit 2
fi

build_dir=$1
dest_dir=$2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
generator="$build_dir/tools/resource_generator/quorlin_resource_generator"

if [ ! -x "$generator" ]; then
    echo "$generator not found: build the target quorlin_resource_generator first" >&2
    exit 1
fi

mkdir -p "$dest_dir"
"$generator" "$dest_dir"

# Replace the bank as a whole, so a preset removed from the repository leaves the folder too.
rm -rf "$dest_dir/Presets/Factory"
mkdir -p "$dest_dir/Presets"
cp -R "$source_dir/resources/Presets/Factory" "$dest_dir/Presets/Factory"
echo "factory presets copied to $dest_dir/Presets/Factory"
