#!/usr/bin/env bash
# Fetches the JUCE pinned in cmake/OrzJuceStamp.cmake from Debian's source package with apt's own
# client, checks it, unpacks it into third_party/JUCE (ignored by git) and applies our fixes from
# scripts/juce-patches. Safe to run again: the download is cached outside the work tree, and an
# unpacked tree is kept while its stamp matches the version and the patch set; any change to either
# unpacks and patches afresh.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dest="$root/third_party/JUCE"
cache="${ORZ_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/orlintz}/juce-src"
stamp="$dest/.orz-version"
patches=("$root"/scripts/juce-patches/*.patch)
[ -f "${patches[0]}" ] || patches=()
# The pin and the stamp are defined once, for configure's check too.
read -r version suite orig_sha < <(cmake -DORZ_JUCE_PIN=1 -P "$root/cmake/OrzJuceStamp.cmake")
if [ -z "${orig_sha:-}" ]; then
    echo "fetch-juce: no JUCE pin read from cmake/OrzJuceStamp.cmake" >&2
    exit 1
fi
wanted=$(cmake -DORZ_PATCH_DIR="$root/scripts/juce-patches" -P "$root/cmake/OrzJuceStamp.cmake")
# Debian names the original archive after the upstream version: the package's without its revision.
orig="juce_${version%-*}.orig.tar.xz"

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    exit 0
fi

mkdir -p "$cache"

have_orig() {
    [ -f "$cache/$orig" ] && echo "$orig_sha  $cache/$orig" | sha256sum -c --status
}

if ! have_orig; then
    # The archive is whatever apt on this machine already uses for Debian.
    archive=""
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        archive=$(awk '
            /^URIs:/   { uri = $2 }
            /^Suites:/ { for (i = 2; i <= NF; i++) if ($i !~ /security/) ok = 1 }
            /^$/       { if (ok && uri != "") { print uri; exit } ok = 0; uri = "" }
            END        { if (ok && uri != "") print uri }' "$f" | grep -v -- '-security' | head -n 1)
        [ -n "$archive" ] && break
    done
    if [ -z "$archive" ] && [ -f /etc/apt/sources.list ]; then
        archive=$(awk '$1 == "deb" && $0 !~ /security/ { for (i = 2; i <= NF; i++) if ($i ~ /:\/\//) { print $i; exit } }' /etc/apt/sources.list)
    fi
    if [ -z "$archive" ]; then
        echo "fetch-juce: no Debian archive found in apt's configuration" >&2
        exit 1
    fi

    aptdir="$cache/apt"
    mkdir -p "$aptdir/state/lists/partial" "$aptdir/cache/archives/partial"
    list="$aptdir/sources.list"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive $suite main" > "$list"
    opts=(-o "Dir::Etc::SourceList=$list" -o "Dir::Etc::SourceParts=/dev/null"
          -o "Dir::State=$aptdir/state" -o "Dir::Cache=$aptdir/cache"
          -o "Dir::State::status=/var/lib/dpkg/status" -o "APT::Sandbox::User=root")
    apt-get "${opts[@]}" -qq update
    (cd "$cache" && apt-get "${opts[@]}" -qq source --download-only "juce=$version")
    if ! have_orig; then
        echo "fetch-juce: checksum of $orig does not match" >&2
        exit 1
    fi
fi

mkdir -p "$root/third_party"
tmp=$(mktemp -d "$root/third_party/.juce.XXXXXX")
# Every file is dated at the unpack, not at the archive's date: a file that a changed patch set no
# longer modifies would otherwise go back to a date older than the objects built from it, and keep them.
tar -xmJf "$cache/$orig" -C "$tmp"
src=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
# Every patch must apply exactly; a tree that is not fully patched is never put in place.
for p in "${patches[@]}"; do
    if ! patch -d "$src" -p1 --forward --batch --fuzz=0 --no-backup-if-mismatch --quiet < "$p"; then
        rm -rf "$tmp"
        echo "fetch-juce: ERROR: $(basename "$p") does not apply to JUCE $version" >&2
        exit 1
    fi
done
rm -rf "$dest"
mv "$src" "$dest"
rm -rf "$tmp"
echo "$wanted" > "$stamp"
