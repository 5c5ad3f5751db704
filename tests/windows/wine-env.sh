# Sourced by the scripts that run Windows programs under Wine: wine_env PREFIX [DLL_FOLDER...]
# sets up a private prefix, made once, and a quiet Wine that finds the DLLs in the folders.
wine_env() {
    export WINEPREFIX=$1
    shift
    export WINEDEBUG=-all
    # No Mono or Gecko download prompt, no menu entries on the host's desktop.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    local path="" folder
    for folder in "$@"; do
        path+="${path:+;}Z:$folder"
    done
    export WINEPATH=$path
    # Made by whichever run comes first; the others wait for it.
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.made" ]; then
            mkdir -p "$WINEPREFIX"
            wineboot -i >/dev/null 2>&1 && wineserver -w && touch "$WINEPREFIX/.made"
        fi
    ) 9>"$WINEPREFIX.lock"
}

# The MinGW runtime DLLs' folders, for programs run from the build folder.
mingw_runtime_folders() {
    dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)"
    echo /usr/x86_64-w64-mingw32/lib
}

# wine_env_for_build PREFIX QT_FOLDER XLSXWRITER_FOLDER: wine_env for the programs of the build
# folder, which find their DLLs in Qt's, the workbook library's and the MinGW runtime's folders.
wine_env_for_build() {
    local runtime
    mapfile -t runtime < <(mingw_runtime_folders)
    wine_env "$1" "$2/bin" "$3/bin" "${runtime[@]}"
}

# The Windows user's folders inside the prefix.
wine_user_folder() {
    echo "$WINEPREFIX/drive_c/users/$(id -un)"
}
