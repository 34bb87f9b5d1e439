#!/bin/sh
# Puts every file of a folder in its place below another, each written beside its place and then
# renamed over it, so a program running meanwhile (an editor open in a host) reads the old file
# or the new one whole, never one cut short while it is rewritten:
#   tools/replace_files.sh SOURCE_DIR DEST_DIR
set -eu

if [ "$#" -ne 2 ]; then
    echo "usage: $0 SOURCE_DIR DEST_DIR" >&2
    exit 2
fi

source_dir=$1
dest_dir=$2

cd "$source_dir"
find . -type d -exec mkdir -p "$dest_dir/{}" \;
find . -type f -exec sh -c '
    dest_dir=$1; shift
    for file do
        target="$dest_dir/$file"
        temporary="$(dirname "$target")/.$(basename "$target").new.$$"
        cp "$file" "$temporary" && mv -f "$temporary" "$target" || { rm -f "$temporary"; exit 1; }
    done' sh "$dest_dir" {} +
