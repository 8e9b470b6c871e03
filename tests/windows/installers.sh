#!/bin/sh
# The setup program and the Windows Installer package under Wine, in the X
# server that with-xvfb starts, each in a new Wine prefix:
#   - it installs silently, for the user, into
#     %LOCALAPPDATA%\Programs\kotonami: the folder holds what the zip holds,
#     byte for byte; the Start-menu shortcut コトナミゲーム.lnk opens the
#     program there, which shows its window, and "終了" ends it with status 0;
#     Apps & features has its entry, with the name, version, publisher,
#     icon and the commands that remove it;
#   - the setup program replaces an older version in place (one built here
#     from the same script, numbered 0.9.0);
#   - a second install of the same version changes nothing in the prefix
#     but the setup's own time stamps;
#   - removed silently, it leaves no file, shortcut or registry entry of
#     its own: the prefix, files and registry, is compared before and after.
# And in a third prefix, the cases a user meets:
#   - the setup program speaks Japanese on a Japanese system, English on
#     another (its window's title; screenshots BUILD/setup-screenshot-*.png);
#   - while the program runs, neither installer installs or removes
#     anything, and each says so with a status that is not 0;
#   - an install folder the user cannot write to (a folder mounted read
#     only): a status that is not 0, and nothing written anywhere;
#   - the two installers refuse to install over each other;
#   - a file the user put in the folder stays, and the folder with it.
#     installers.sh BUILD
set -eu
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/wine.sh"
build=$(realpath "$1")
setup=$(ls "$build"/kotonami-*-win64-setup.exe)
msi=$(ls "$build"/kotonami-*-win64.msi)
app=${setup%-setup.exe}
version=${app##*/kotonami-}
version=${version%-win64}
work=$wine_work
product=$(msiinfo export "$msi" Property | tr -d '\r' | sed -n 's/^ProductCode\t//p')
[ -n "$product" ] || fail "no ProductCode in $msi"
echo "setup $(basename "$setup"): $(stat -c %s "$setup") bytes;" \
    "package $(basename "$msi"): $(stat -c %s "$msi") bytes, product $product"

# Each file of a folder with its digest.
digests() { (cd "$1" && find . -type f | LC_ALL=C sort | xargs md5sum); }

# What the zip holds, as the installed folder must hold it.
digests "$app" >"$work/app.md5"

# A setup program of an older version, made from the same script.
makensis -V1 -INPUTCHARSET UTF8 -DVERSION=0.9.0 "-DOUTFILE=$work/kotonami-0.9.0-setup.exe" \
    "$build/window/setup.nsi" || fail "makensis could not make an older setup program"

# The folders of the prefix's user, as Unix paths.
user_folders() {
    local_app_data=$(winepath -u "$(wine cmd /c echo %LOCALAPPDATA% | tr -d '\r')")
    roaming=$(winepath -u "$(wine cmd /c echo %APPDATA% | tr -d '\r')")
    folder="$local_app_data/Programs/kotonami"
    windows_folder=$(winepath -w "$folder")
    shortcut="$roaming/Microsoft/Windows/Start Menu/Programs/コトナミゲーム.lnk"
}

# Runs an installer step and waits for it; sets status and ms, the time it
# took. What Wine says on its error channel meanwhile is kept in a log of
# the step's own (step_log), for the report of a step that fails.
steps=0
timed() { # command [arg...]
    steps=$((steps + 1))
    step_log="$work/step.$steps.log"
    began=$(date +%s%N)
    set +e
    WINEDEBUG=-all,err+all "$@" 2>"$step_log"
    status=$?
    set -e
    ms=$((($(date +%s%N) - began) / 1000000))
}

# What Wine said during the last step, for a failure's report.
wine_said() {
    if [ -s "$step_log" ]; then
        printf '\n    Wine said meanwhile (%s, its last lines):\n' "$step_log"
        tail -n 30 "$step_log" | sed 's/^/        /'
    else
        printf '\n    Wine said nothing on its error channel meanwhile'
    fi
}

# Fails unless the last step ended with status 0.
expect_success() { # what
    [ "$status" -eq 0 ] || fail "$1 ended with status $status$(wine_said)"
}

# The whole prefix as lines that can be compared: each folder, each file
# with its digest, and each registry key and value (Wine's registry files,
# with the times it writes in them left out). Taken with nothing running.
snapshot() { # file
    settle
    {
        cd "$WINEPREFIX"
        find drive_c -mindepth 1 -type d -printf 'folder %p\n'
        find drive_c -type f ! -name '*.lnk' -print0 | xargs -0 md5sum | sed 's/^/file /'
        # A shortcut also records the times of the file it opens and of
        # each folder on the way, which a new copy of them changes: it is
        # compared by the paths and names it holds.
        find drive_c -type f -name '*.lnk' -print0 | xargs -0 -r python3 -c '
import hashlib, re, sys
for path in sys.argv[1:]:
    data = open(path, "rb").read()
    texts = re.findall(rb"[ -~]{4,}", data) + re.findall(rb"(?:[^\0]\0){4,}", data)
    print("shortcut", hashlib.md5(b"\n".join(texts)).hexdigest(), path)'
        for hive in system.reg user.reg userdef.reg; do
            awk -v hive="$hive" '
                /^\[/ { key = $0; sub(/\] [0-9]+$/, "]", key); print "key " hive " " key; next }
                /^#/ || /^$/ || /^WINE REGISTRY/ || /^;;/ { next }
                { print "value " hive " " key " " $0 }' "$hive"
        done
    } | LC_ALL=C sort >"$1"
}

# What is in the second snapshot and not in the first.
added() { LC_ALL=C comm -13 "$1" "$2"; }
removed() { LC_ALL=C comm -23 "$1" "$2"; }

# The lines of ours: anything that names the program, its folder, its
# package or the package's parts, or the uninstaller's copy of itself in
# Temp (but for the empty folder it ran in, which nothing removes before
# Windows cleans Temp). The registry writes other letters as \xNNNN:
# コトナミ is \x30b3\x30c8\x30ca\x30df there.
msiinfo export "$msi" Component | tr -d '\r' | awk -F '\t' 'NR > 3 { print $2 }' >"$work/codes"
echo "$product" >>"$work/codes"
# Windows Installer keys its records by each code packed: each group of
# hex digits reversed, the last two by pairs.
python3 - "$work/codes" >"$work/ours" <<'PY'
import sys
for code in open(sys.argv[1]).read().split():
    print(code.strip("{}"))
    g = code.strip("{}").replace("-", "")
    print(g[7::-1] + g[11:7:-1] + g[15:11:-1] + "".join(g[i + 1] + g[i] for i in range(16, 32, 2)))
PY
printf '%s\n' kotonami コトナミ '\\x30b3\\x30c8\\x30ca\\x30df' '/Temp/~nsu[0-9]*\.tmp/' 'Temp\\\\~nsu' >>"$work/ours"
ours() { grep -i -f "$work/ours" || true; }

# Checks that the prefix is as it was before (the install, or the second
# install), but for what Wine itself changes as programs run; fails on
# anything of ours, but for lines that match the pattern given, which it
# reports.
expect_as_before() { # what before after [pattern]
    what=$1
    added "$2" "$3" >"$work/added"
    removed "$2" "$3" >"$work/removed"
    left=$(ours <"$work/added")
    gone=$(ours <"$work/removed")
    allowed=$(printf '%s\n%s\n' "$left" "$gone" | grep -e "${4:-^\$}" || true)
    left=$(printf '%s\n' "$left" | grep -v -e "${4:-^\$}" || true)
    gone=$(printf '%s\n' "$gone" | grep -v -e "${4:-^\$}" || true)
    [ -z "$left" ] || fail "$what left behind:
$left"
    [ -z "$gone" ] || fail "$what took away:
$gone"
    echo "$what: nothing of ours changed in the prefix${allowed:+ but these, let pass}:"
    [ -z "$allowed" ] || printf '%s\n' "$allowed" | cut -c 1-160 | sed 's/^/    /'
    echo "  all that changed in the prefix: $(wc -l <"$work/added") lines added, $(wc -l <"$work/removed") changed or taken away:"
    { sed 's/^/    + /' "$work/added"; sed 's/^/    - /' "$work/removed"; } | cut -c 1-160 | head -n 20
}

# Checks that the folder holds what the zip holds and, for the setup
# program, its uninstaller.
expect_installed_files() { # [extra file...]
    [ -d "$folder" ] || fail "no folder $folder"
    digests "$folder" >"$work/installed.md5"
    cp "$work/app.md5" "$work/expected.md5"
    for extra in "$@"; do
        grep -q " ./$extra\$" "$work/installed.md5" || fail "no $extra in $folder"
        grep -v " ./$extra\$" "$work/installed.md5" >"$work/installed.tmp"
        mv "$work/installed.tmp" "$work/installed.md5"
    done
    diff "$work/expected.md5" "$work/installed.md5" >&2 \
        || fail "the folder $folder does not hold what the zip holds (above: - the zip, + the folder)"
    echo "the folder holds the zip's $(wc -l <"$work/app.md5") files, byte for byte${*:+, and $*}"
}

# Checks the shortcut: it opens the program in the folder, with its icon.
expect_shortcut() {
    [ -f "$shortcut" ] || fail "no shortcut $shortcut"
    python3 - "$shortcut" "$windows_folder\\kotonami.exe" <<'PY' || fail "the shortcut does not open $windows_folder\\kotonami.exe"
import sys
data = open(sys.argv[1], "rb").read()
target = sys.argv[2]
sys.exit(0 if target.encode("utf-16-le") in data or target.encode() in data else 1)
PY
    printf '%s\n' "the shortcut $(basename "$shortcut") opens $windows_folder\\kotonami.exe"
}

# The values of a registry key, one "name=value" a line, as Windows reads
# them (a number in decimal); nothing if there is no such key.
key_values() { # key
    rm -f "$work/key.reg"
    wine reg export "$1" "$work/key.reg" /y >/dev/null 2>&1 || return 0
    python3 - "$work/key.reg" <<'PY'
import re, sys
for line in open(sys.argv[1], encoding="utf-16").read().splitlines():
    m = re.fullmatch(r'"((?:[^"\\]|\\.)*)"=(?:"((?:[^"\\]|\\.)*)"|dword:([0-9a-f]{8}))', line)
    if m:
        unescape = lambda s: re.sub(r"\\(.)", r"\1", s)
        value = unescape(m[2]) if m[2] is not None else str(int(m[3], 16))
        print(f"{unescape(m[1])}={value}")
PY
}

# Checks the uninstall entry's values.
expect_entry() { # key name=value...
    key=$1
    shift
    key_values "$key" >"$work/entry"
    [ -s "$work/entry" ] || fail "no uninstall entry $key"
    for expected in "$@"; do
        grep -qxF "$expected" "$work/entry" || fail "the uninstall entry $key has no $expected:
$(cat "$work/entry")"
    done
    echo "the uninstall entry $key:"
    sed 's/^/    /' "$work/entry"
}

# Starts the program that the shortcut opens, from the installed folder,
# and ends it with "終了".
play_installed() {
    start_under_wine wine "$windows_folder\\kotonami.exe"
    quit_under_wine
    echo "started from the installed folder, the program showed its window and 終了 ended it with status 0"
    settle
}

setup_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\kotonami'
expect_setup_entry() { # version
    expect_entry "$setup_key" "DisplayName=コトナミゲーム" "DisplayVersion=$1" \
        "Publisher=kotonami developers" "DisplayIcon=$windows_folder\\kotonami.exe,0" \
        "UninstallString=\"$windows_folder\\uninstall.exe\"" \
        "QuietUninstallString=\"$windows_folder\\uninstall.exe\" /S" \
        "InstallLocation=$windows_folder" "NoModify=1" "NoRepair=1"
}

# ---- The setup program ------------------------------------------------------
new_prefix setup
user_folders
snapshot "$work/setup.before"

timed wine "$work/kotonami-0.9.0-setup.exe" /S
expect_success "the older setup program"
echo "0.9.0 installed silently in $ms ms"
timed wine "$setup" /S
expect_success "the setup program, over 0.9.0,"
echo "$version installed silently over 0.9.0 in $ms ms"
expect_installed_files uninstall.exe
expect_shortcut
expect_setup_entry "$version"
play_installed
snapshot "$work/setup.installed"

timed wine "$setup" /S
expect_success "the setup program, installing again,"
echo "$version installed again in $ms ms"
snapshot "$work/setup.again"
expect_as_before "installing the same version again" "$work/setup.installed" "$work/setup.again"

# As Apps & features removes it: the uninstaller copies itself away and
# returns at once, so the test waits for the entry, which it removes last,
# to go.
quiet=$(key_values "$setup_key" | sed -n 's/^QuietUninstallString=//p')
began=$(date +%s%N)
eval "wine $quiet"
entry_gone() { [ -z "$(key_values "$setup_key")" ]; }
wait_seconds=60 wait_for "the uninstall entry was still there 60 s after the uninstaller" entry_gone
printf '%s\n' "removed silently ($quiet) in $((($(date +%s%N) - began) / 1000000)) ms"
# The uninstaller ran from a copy of itself in the user's Temp folder,
# which is removed at the next restart, as Wine's wineboot -r does; the
# folder it was in stays.
snapshot "$work/setup.removed"
echo "until the next restart, the uninstaller leaves a copy of itself:"
added "$work/setup.before" "$work/setup.removed" | grep -e '/Temp/~nsu' | cut -c 1-160 | sed 's/^/    /'
wineboot -r
snapshot "$work/setup.after"
expect_as_before "the setup program, installed and removed" "$work/setup.before" "$work/setup.after"
settle

# ---- The Windows Installer package -------------------------------------------
new_prefix package
user_folders
snapshot "$work/package.before"
timed wine msiexec /i "$msi" /qn
expect_success "msiexec /i"
echo "the package installed silently in $ms ms"
expect_installed_files
expect_shortcut
# Wine keeps the entry of every package in HKLM, as Windows does for
# packages installed for all users; and it leaves out the commands and the
# icon, which Apps & features makes from the product code.
package_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"
[ -n "$(key_values "$package_key")" ] \
    || package_key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"
expect_entry "$package_key" "DisplayName=コトナミゲーム" "DisplayVersion=$version" \
    "Publisher=kotonami developers" "WindowsInstaller=1" "NoModify=1" "NoRepair=1"
play_installed
snapshot "$work/package.installed"
timed wine msiexec /i "$msi" /qn
expect_success "msiexec /i again"
snapshot "$work/package.again"
# (Wine's Windows Installer notes the package's folder once more in the
# list of places it may be installed from again.)
expect_as_before "installing the same package again (in $ms ms)" "$work/package.installed" "$work/package.again" \
    '\\\\SourceList'
timed wine msiexec /x "$msi" /qn
expect_success "msiexec /x"
echo "the package removed silently in $ms ms"
snapshot "$work/package.after"
expect_as_before "the package, installed and removed" "$work/package.before" "$work/package.after"
settle

# ---- What a user meets -------------------------------------------------------
new_prefix cases
user_folders

# The setup program speaks the system's language: Japanese on a Japanese
# Windows, English on any other.
setup_speaks() { # locale title
    LANG=$1 LC_ALL=$1 launch wine "$setup"
    title=$2
    # (xdotool's search finds no Japanese in the titles Wine gives, which
    # it reads rightly one window at a time.)
    setup_shown() {
        for window in $(xdotool search --onlyvisible --name . 2>/dev/null); do
            case "$(xdotool getwindowname "$window")" in
                "$title"*) setup_window=$window && return 0 ;;
            esac
        done
        return 1
    }
    wait_seconds=30 wait_for "the setup program showed no window titled $title in $1" setup_shown
    # Drawn: its page's texts, buttons and icon give it many colours, where
    # a window not drawn yet has one or two.
    setup_drawn() {
        [ "$(import -window "$setup_window" -format %k info:- 2>/dev/null)" -ge 16 ]
    }
    wait_for "the setup program's window was not drawn" setup_drawn
    import -window root "$build/setup-screenshot-${1%%_*}.png"
    settle
    echo "in $1, the setup program's window is titled $title"
}
setup_speaks ja_JP.UTF-8 "コトナミゲーム セットアップ"
setup_speaks C.UTF-8 "Kotonami Setup"

timed wine "$setup" /S
expect_success "the setup program"
digests "$folder" >"$work/cases.md5"
start_under_wine wine "$folder/kotonami.exe"
running=$pid
unchanged() { # what
    digests "$folder" | diff "$work/cases.md5" - >&2 \
        || fail "$1 changed the installed folder"
    [ -f "$shortcut" ] || fail "$1 took the shortcut away"
    [ -n "$(key_values "$setup_key")" ] || fail "$1 took the uninstall entry away"
    kill -0 "$running" 2>/dev/null || fail "the program ended during $1"
}
timed wine "$setup" /S
[ "$status" -ne 0 ] || fail "the setup program installed while the program was running"
unchanged "the setup program"
echo "while the program runs, the setup program ends with status $status and changes nothing"
timed wine "$folder/uninstall.exe" /S "_?=$windows_folder"
[ "$status" -ne 0 ] || fail "the uninstaller removed the program while it was running"
unchanged "the uninstaller"
echo "while the program runs, the uninstaller ends with status $status and changes nothing"
timed wine msiexec /i "$msi" /qn
[ "$status" -ne 0 ] || fail "the package installed over the setup program's install"
unchanged "the package"
echo "the package does not install over the setup program's install: status $status"
quit_under_wine
settle

# A file of the user's in the folder stays, and the folder with it.
echo "my notes" >"$folder/notes.txt"
timed wine "$folder/uninstall.exe" /S "_?=$windows_folder"
expect_success "the uninstaller"
rm -f "$folder/uninstall.exe"
left=$(cd "$folder" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = "./notes.txt " ] || fail "after the uninstaller the folder holds $left, not only the user's notes.txt"
[ ! -e "$shortcut" ] || fail "the uninstaller left the shortcut"
echo "the uninstaller removed its own files and left the user's notes.txt, in its folder"
rm -r "$folder"

# The package installed, the setup program refuses; then, while the
# program runs, the package neither installs again nor goes.
timed wine msiexec /i "$msi" /qn
expect_success "msiexec /i"
timed wine "$setup" /S
[ "$status" -ne 0 ] || fail "the setup program installed over the package's install"
[ -z "$(key_values "$setup_key")" ] || fail "the setup program wrote its entry over the package's install"
echo "the setup program does not install over the package's install: status $status"
digests "$folder" >"$work/cases.md5"
start_under_wine wine "$folder/kotonami.exe"
running=$pid
timed wine msiexec /x "$msi" /qn
[ "$status" -ne 0 ] || fail "msiexec /x removed the program while it was running"
digests "$folder" | diff "$work/cases.md5" - >&2 \
    || fail "msiexec /x changed the installed folder while the program was running"
[ -f "$shortcut" ] || fail "msiexec /x took the shortcut away while the program was running"
echo "while the program runs, msiexec /x ends with status $status and changes nothing"
quit_under_wine
timed wine msiexec /x "$msi" /qn
expect_success "msiexec /x"
settle

# A folder the user cannot write to: the test mounts one read only in a
# mount namespace of its own (which binds root too), where wineserver
# runs as well.
mkdir "$work/read-only"
read_only=$(winepath -w "$work/read-only")
# (The snapshot also ends the wineserver outside the namespace, which
# would otherwise serve the installers in it.)
snapshot "$work/cases.before"
unshare --user --map-root-user --mount sh -c '
    mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" || exit 99
    ! touch "$1/probe" 2>/dev/null || exit 98
    wine "$2" /S "/D=$3\kotonami"
    echo "setup=$?"
    wine msiexec /i "$4" /qn "INSTALLDIR=$3\kotonami\\"
    echo "package=$?"
    wineserver -w' sh "$work/read-only" "$setup" "$read_only" "$msi" >"$work/read-only.out" 2>&1 || true
grep -q '^setup=' "$work/read-only.out" || fail "no read-only folder: $(cat "$work/read-only.out")"
grep -q '^setup=[1-9]' "$work/read-only.out" || fail "the setup program ended with status 0 in a read-only folder"
grep -q '^package=[1-9]' "$work/read-only.out" || fail "the package ended with status 0 in a read-only folder"
snapshot "$work/cases.after"
# (Wine's Windows Installer keeps, empty, the keys of the parts it began
# to install.)
expect_as_before "both installers, in a folder the user cannot write to ($(tr '\n' ' ' <"$work/read-only.out"))" \
    "$work/cases.before" "$work/cases.after" '^key system.reg .*\\\\Installer\\\\UserData\\\\.*\\\\Components\\\\[0-9A-F]*\]$'
[ -z "$(ls -A "$work/read-only")" ] || fail "something was written in the read-only folder"
echo "PASS: the setup program and the package under Wine $(wine --version)"
