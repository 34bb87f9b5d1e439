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

# The new files first, on the destination's disk under a name no reader looks for; then each one
# renamed over the old one (one process for all of them: perl-base is on every Debian system).
mkdir -p "$dest_dir"
copy="$dest_dir/.new-files.$$"
trap 'rm -rf "$copy"' EXIT
cp -R "$source_dir/." "$copy"
(cd "$copy" && find . -print0) | COPY="$copy" DEST="$dest_dir" perl -0 -MFile::Path=make_path -ne '
    chomp;
    my ($from, $to) = ("$ENV{COPY}/$_", "$ENV{DEST}/$_");
    if (-d $from) { make_path ($to) }
    else { rename ($from, $to) or die "cannot put $to in place: $!\n" }'
