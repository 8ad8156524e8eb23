; The installer of the Windows program, made on Linux with NSIS (tools/build-windows.sh):
; a per-user install that needs no administrator, into %LOCALAPPDATA%\Programs\Quillo, with a
; Start-menu entry and an entry in the list of installed programs. The uninstaller removes
; every file it installed and leaves the user's data folder (%APPDATA%\Quillo) alone.
; Defines: VERSION (1.0), STAGE (the folder with the files to install), OUTFILE.
; An x86-64 installer for the x86-64 program (it runs where the program runs).
Target amd64-unicode
SetCompressor /SOLID lzma
; No file's time in the installer: two builds of one commit are the same file.
SetDateSave off
RequestExecutionLevel user
ManifestDPIAware true

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillo"

Name "Quillo"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Quillo"
BrandingText "Quillo ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Quillo"
VIAddVersionKey "FileDescription" "Quillo installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 The Quillo developers, MIT License"
VIAddVersionKey "CompanyName" "The Quillo developers"

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles
LicenseData "${STAGE}/LICENSE.txt"

Section "Quillo"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File "${STAGE}/quillo.exe"
    File "${STAGE}/Quillo.htm"
    File "${STAGE}/README.txt"
    File "${STAGE}/LICENSE.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Quillo.lnk" "$INSTDIR\quillo.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Quillo"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Quillo developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quillo.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$INSTDIR\quillo.exe"
    Delete "$INSTDIR\Quillo.htm"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\Quillo.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
