; The per-user installer: no administrator, silent with /S. The programs go to the user's own
; programs folder; the Start menu entry starts the window in %USERPROFILE%\Vialwright, where
; the default lists are copied when that folder is new. The uninstaller leaves that folder.
; makensis -DVERSION=1.2.0 -DSTAGE=portable-folder -DOUTFILE=setup.exe vialwright.nsi
; The programs are 64-bit; so is the installer, which then needs no 32-bit layer to run.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vialwright"

Name "Vialwright ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Vialwright"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Vialwright"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File "${STAGE}\*.exe"
    File "${STAGE}\*.dll"
    File "${STAGE}\README.txt"
    SetOutPath "$INSTDIR\platforms"
    File "${STAGE}\platforms\*.dll"
    SetOutPath "$INSTDIR\styles"
    File "${STAGE}\styles\*.dll"

    ; The user's lists: only a new folder gets the defaults, lists already there are the user's.
    IfFileExists "$PROFILE\Vialwright\*.*" lists_done
    SetOutPath "$PROFILE\Vialwright"
    File "${STAGE}\*.pot"
lists_done:

    ; The working folder of a shortcut is the output path when it is made.
    CreateDirectory "$PROFILE\Vialwright"
    SetOutPath "$PROFILE\Vialwright"
    CreateShortcut "$SMPROGRAMS\Vialwright.lnk" "$INSTDIR\vialwright.exe" "" "$INSTDIR\vialwright.exe" 0

    WriteUninstaller "$INSTDIR\uninstall.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Vialwright"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vialwright.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\Vialwright.lnk"
    Delete "$INSTDIR\platforms\*.dll"
    RMDir "$INSTDIR\platforms"
    Delete "$INSTDIR\styles\*.dll"
    RMDir "$INSTDIR\styles"
    Delete "$INSTDIR\*.exe"
    Delete "$INSTDIR\*.dll"
    Delete "$INSTDIR\README.txt"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
