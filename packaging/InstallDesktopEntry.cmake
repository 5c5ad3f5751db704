# Run by `cmake --install` and cpack: writes the desktop entry with the launcher's absolute
# path under the prefix of this installation and installs it.
#   VIALWRIGHT_DESKTOP_TEMPLATE, VIALWRIGHT_DESKTOP_WORK, VIALWRIGHT_APP_ID,
#   VIALWRIGHT_LAUNCHER_DIR, VIALWRIGHT_APPLICATIONS_DIR (the last two relative to the prefix)
set(launcher "${CMAKE_INSTALL_PREFIX}/${VIALWRIGHT_LAUNCHER_DIR}/vialwright-launch")

# In Exec a "%" starts a field code unless doubled. A path with a space or another reserved
# character must be quoted, with the quoting characters escaped inside; the value's own
# escaping then doubles every backslash.
string(REPLACE "%" "%%" VIALWRIGHT_LAUNCHER "${launcher}")
if(launcher MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${VIALWRIGHT_LAUNCHER}")
    string(REPLACE "\\" "\\\\" quoted "${quoted}")
    set(VIALWRIGHT_LAUNCHER "\"${quoted}\"")
endif()

# One work folder per destination: cpack and a staged install may run at the same time.
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(entry "${VIALWRIGHT_DESKTOP_WORK}/${destination}/${VIALWRIGHT_APP_ID}.desktop")
configure_file("${VIALWRIGHT_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${VIALWRIGHT_APPLICATIONS_DIR}" TYPE FILE
    FILES "${entry}")
