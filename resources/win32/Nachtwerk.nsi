; The installer of the Windows program: a per-user install into
; %LOCALAPPDATA%\Programs\Nachtwerk, where the settings file beside the
; program stays writable, with a Start-menu entry and an uninstaller.
; makensis -DSOURCE=<folder with Nachtwerk.exe and notify.wav> -DOUTFILE=<setup.exe> Nachtwerk.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Nachtwerk"

Name "Nachtwerk 3.0"
OutFile "${OUTFILE}"
Icon "nachtwerk.ico"
UninstallIcon "nachtwerk.ico"
InstallDir "$LOCALAPPDATA\Programs\Nachtwerk"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
VIProductVersion "3.0.0.0"
VIAddVersionKey /LANG=1031 "ProductName" "Nachtwerk"
VIAddVersionKey /LANG=1031 "FileDescription" "Nachtwerk 3.0 Setup"
VIAddVersionKey /LANG=1031 "FileVersion" "3.0"
VIAddVersionKey /LANG=1031 "ProductVersion" "3.0"
VIAddVersionKey /LANG=1031 "LegalCopyright" "Das Nachtwerk-Team"

LoadLanguageFile "${NSISDIR}\Contrib\Language files\German.nlf"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Nachtwerk"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${SOURCE}\Nachtwerk.exe"
  File "${SOURCE}\notify.wav"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Nachtwerk.lnk" "$INSTDIR\Nachtwerk.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Nachtwerk 3.0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "3.0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Das Nachtwerk-Team"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Nachtwerk.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Nachtwerk.lnk"
  Delete "$INSTDIR\Nachtwerk.exe"
  Delete "$INSTDIR\notify.wav"
  Delete "$INSTDIR\Uninstall.exe"
  ; The user's settings file stays; the folder goes when nothing else is in it.
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
