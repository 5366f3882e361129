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

# The title, in the program the installation runs.
grep -qaF -- "$title" "$stage/bin/lighting" ||
  fail "the installed program has no \"$title\" for its window"

# The title, as many times in each file as it stands there: one copy
# changed and not the others is one fewer.
while read -r count file; do
  found=$({ grep -oF -- "$title" "$source_dir/$file" || true; } | wc -l)
  ((found == count)) ||
    fail "$file: \"$title\" $found times, not $count"
done <<'TABLE'
3 platform/web/index.html
2 platform/windows/resources/lighting.rc.in
6 data/windows/lighting.wxs
TABLE
exit $verdict
