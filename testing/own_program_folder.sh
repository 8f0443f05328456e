#!/usr/bin/env bash
# own_program_folder.sh <data folder> <test executable> [arguments...]
#
# Runs a test executable that lives in a program folder (its data folders and display controls linked
# beside it) from a private copy of that folder, with a home folder of its own, and removes both
# afterwards. The running program reads its installed defaults from its folder and keeps what it writes
# for its user (the last run's references, the comment lists, the log, the locator's recordings) in the
# user's folder below $HOME: tests running at the same time, or one after the other, must not read what
# another left there. Each data folder is copied as the build ships it (from <data folder>, the
# program's data in the sources; a folder not found there from where its link points), the libraries
# are linked, the executable hard-linked (copied where a hard link is refused) so that it finds the
# copy as its own folder.
set -euo pipefail

data=$(readlink -f "$1")
exe=$(readlink -f "$2")
shift 2
folder=$(dirname "$exe")
own=$(mktemp -d "$folder/.own.XXXXXX")
trap 'rm -rf -- "$own"' EXIT

for entry in "$folder"/*; do
  [ -L "$entry" ] || continue  # the program folder's own entries are links; other files are not its
  name=$(basename "$entry")
  target=$(readlink -f "$entry")
  if [ -d "$data/$name" ]; then
    cp -R -- "$data/$name" "$own/$name"
  elif [ -d "$target" ]; then
    cp -R -- "$target" "$own/$name"
  else
    ln -s -- "$target" "$own/$name"
  fi
done
ln -- "$exe" "$own/" 2>/dev/null || cp -- "$exe" "$own/"

mkdir -- "$own/.home"
export HOME="$own/.home"
unset XDG_DATA_HOME

cd "$own"
status=0
"./$(basename "$exe")" "$@" || status=$?
exit "$status"
