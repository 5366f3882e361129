#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sourced: debian_archive prints the Debian archive this machine's own apt
# uses, the source of its own release, in the deb822 or the one-line form.
debian_archive() {
  local codename
  # shellcheck source=/dev/null
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk -v codename="$codename" '
    /^URIs:/ { uri = $2 }
    /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == codename) found = uri }
    /^$/ { if (found != "") exit }
    END { if (found != "") print found }'
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | awk -v codename="$codename" '
    $1 == "deb" { sub(/\[[^]]*\] */, ""); if ($3 == codename && !done) { print $2; done = 1 } }'
}
