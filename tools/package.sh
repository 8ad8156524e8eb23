#!/usr/bin/env bash
# Builds the Debian package as a packager does, from debian/: `dpkg-buildpackage -us -uc -b`,
# so the hardening flags of dpkg-buildflags, the stripping and the debug-symbols package come
# from the standard tools; the source package (.dsc) is made beside it. dpkg-buildpackage builds
# in the source tree and writes to its parent folder, so the tree (the files git tracks or would
# track, as they are now) is copied into a temporary folder, which is removed afterwards; the
# results go to OUT_DIR (default build-package/), replacing those of an earlier run.
# SOURCE_DATE_EPOCH defaults to the time of the last commit (outside git: of debian/changelog's
# entry), so two builds of one commit give the same bytes. JOBS sets the build's parallelism.
# Prints the program's .deb path last.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh package

out_dir=$(realpath -m "${OUT_DIR:-build-package}")
in_git=false
git rev-parse --is-inside-work-tree >/dev/null 2>&1 && in_git=true
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    if $in_git; then
        SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    else
        SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -S Timestamp)
    fi
fi
export SOURCE_DATE_EPOCH
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source_dir=$work/quillo-$version
mkdir "$source_dir"
# Every file of the copy is dated SOURCE_DATE_EPOCH: files installed as they are (the help page,
# the icon drawing) keep their time stamp, which would otherwise be that of the checkout.
copy=(tar --mtime="@$SOURCE_DATE_EPOCH" -cf -)
if $in_git; then
    # Tracked files deleted in the work tree are skipped (tar warns about them and goes on).
    git ls-files -z --cached --others --exclude-standard |
        "${copy[@]}" --null --files-from=- --ignore-failed-read 2>/dev/null
else
    "${copy[@]}" --exclude=./.git --exclude='./build*' --exclude='./obj-*' .
fi | tar -xf - -C "$source_dir"
# The folders tar made and the top one are the umask's and the clock's: every mode is made
# 644 or 755 (as git keeps them) and every time SOURCE_DATE_EPOCH, so that the source package
# is the same bytes under any umask.
chmod -R u=rwX,go=rX "$source_dir"
find "$source_dir" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

(cd "$work" && dpkg-source --build "quillo-$version" >/dev/null)
(cd "$source_dir" && dpkg-buildpackage -us -uc -b -J"${JOBS:-auto}" >"$work/build.log" 2>&1) || {
    tail -n 40 "$work/build.log" >&2
    echo "package.sh: dpkg-buildpackage failed" >&2
    exit 1
}

mkdir -p "$out_dir"
rm -f "$out_dir"/quillo_* "$out_dir"/quillo-dbgsym_*
mv "$work"/quillo_* "$work"/quillo-dbgsym_* "$out_dir"/
cp "$work/build.log" "$out_dir/quillo_${version}_$arch.build"
deb=$out_dir/quillo_${version}_$arch.deb
[[ -f $deb ]] || { echo "package.sh: no package was made" >&2; exit 1; }
echo "$deb"
