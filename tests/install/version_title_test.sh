#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# version_title_test.sh STAGE SOURCE_DIR VERSION TITLE: the copies of the
# version and the title that are not generated from the project's
# (CMakeLists.txt's project() and LIGHTING_TITLE) agree with them: in the
# installation staged in STAGE (prefix /usr), and in the sources of the
# builds this one does not make (the web page, the Windows program).
set -euo pipefail
stage=$1/usr source_dir=$2 version=$3 title=$4
verdict=0
fail() {
  echo "$1" >&2
  verdict=1
}

# The version on top of the history each file keeps.
changelog=$(gzip -dc "$stage/share/doc/lighting/changelog.gz" | head -n 1)
[[ "$changelog" == "lighting ($version) "* ]] ||
  fail "the changelog's latest entry is not $version: $changelog"
release=$(grep -m 1 -o '<release version="[^"]*"' \
  "$stage/share/metainfo/io.github.lighting_demo.Lighting.metainfo.xml" || true)
[[ "$release" == "<release version=\"$version\"" ]] ||
  fail "the metadata's latest release is not $version: $release"

# The title, whole: in the program the installation runs a string of its
# own (its characters between two NULs), and in each file where it stands
# with what stands either side of it there, so that a new title found in
# the old one (or the old one in the new) is not taken for it.
# (Read to its end: grep -q would close the pipe under tr, a failure with
# pipefail.)
tr '\0' '\n' <"$stage/bin/lighting" | grep -axF -- "$title" >/dev/null ||
  fail "the installed program has no \"$title\" for its window"

# Each copy as many times in each file as it stands there: one copy
# changed and not the others is one fewer. The title stands between the
# text before and after it; columns are split at '|', which is not whitespace
# to read, so an empty column stays a column (a tab would be swallowed).
# And every copy is one of those.
occurrences() { { grep -oF -- "$1" "$source_dir/$2" || true; } | wc -l; }
declare -A listed=()
while IFS='|' read -r count file before after; do
  found=$(occurrences "$before$title$after" "$file")
  ((found == count)) ||
    fail "$file: \"$before$title$after\" $found times, not $count"
  listed[$file]=$((${listed[$file]:-0} + count))
done <<'TABLE'
1|platform/web/index.html|<title>|</title>
1|platform/web/index.html|<h1>|</h1>
1|platform/web/index.html|aria-label="|: a lit cube turning"
1|platform/windows/resources/lighting.rc.in|"FileDescription", "|"
1|platform/windows/resources/lighting.rc.in|"ProductName", "|"
1|data/windows/lighting.wxs|lighting-demo\|"?>
3|data/windows/lighting.wxs|Name="|"
1|data/windows/lighting.wxs|Description="| $(var.Version)"
1|data/windows/lighting.wxs|A newer version of | is already installed.
TABLE
for file in "${!listed[@]}"; do
  found=$(occurrences "$title" "$file")
  ((found == listed[$file])) ||
    fail "$file: \"$title\" $found times, ${listed[$file]} of them listed here"
done
exit $verdict
