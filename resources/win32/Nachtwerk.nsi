; The installer of the Windows program: a per-user install into
; %LOCALAPPDATA%\Programs\Nachtwerk, where the settings file beside the
; program stays writable, with a Start-menu entry and an uninstaller.
; A running Nachtwerk is asked to end first; where it does not, the user is
; told and nothing is removed or replaced.
; makensis -INPUTCHARSET UTF8 -DARCH=<amd64|x86> -DSOURCE=<folder with Nachtwerk.exe, notify.wav and README.md>
;          -DOUTFILE=<setup.exe> Nachtwerk.nsi
; ARCH is the program's: the 64-bit program gets a 64-bit installer, the 32-bit one a 32-bit installer.
Unicode true
Target ${ARCH}-unicode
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

; Asks a running Nachtwerk to end, as its "Beenden" would, and waits for its
; window to go; a program that does not end is told to the user, and the
; set-up ends with status 2 before anything is changed.
!macro QUIT_RUNNING_PROGRAM un
Function ${un}QuitRunningProgram
  FindWindow $0 "NachtwerkMainForm"
  StrCmp $0 0 ended
  System::Call 'user32::RegisterWindowMessageW(w "Nachtwerk.Quit") i .r1'
  SendMessage $0 $1 0 0 $2 /TIMEOUT=5000
  StrCpy $3 0
  waiting:
    FindWindow $0 "NachtwerkMainForm"
    StrCmp $0 0 ended
    Sleep 100
    IntOp $3 $3 + 1
    IntCmp $3 100 0 waiting
  MessageBox MB_ICONSTOP|MB_OK "Nachtwerk läuft und lässt sich nicht beenden. Bitte beenden Sie Nachtwerk und versuchen Sie es erneut." /SD IDOK
  SetErrorLevel 2
  Quit
  ended:
FunctionEnd
!macroend
!insertmacro QUIT_RUNNING_PROGRAM ""
!insertmacro QUIT_RUNNING_PROGRAM "un."

; Deletes a file, giving an ending program a few seconds to let it go; one
; that stays is told and ends the set-up with status 2.
Function un.DeleteProgramFile
  Exch $0
  StrCpy $1 0
  retry:
    ClearErrors
    Delete "$0"
    IfErrors 0 deleted
    Sleep 100
    IntOp $1 $1 + 1
    IntCmp $1 100 0 retry
  MessageBox MB_ICONSTOP|MB_OK "$0 kann nicht entfernt werden. Bitte beenden Sie Nachtwerk und versuchen Sie es erneut." /SD IDOK
  SetErrorLevel 2
  Quit
  deleted:
  Pop $0
FunctionEnd

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Nachtwerk"
  SetShellVarContext current
  Call QuitRunningProgram
  SetOutPath "$INSTDIR"
  File "${SOURCE}\Nachtwerk.exe"
  File "${SOURCE}\notify.wav"
  ; What the about window's links open, beside the program.
  File "${SOURCE}\README.md"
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
  Call un.QuitRunningProgram
  ; The program first: while it cannot go, everything else stays as it was.
  Push "$INSTDIR\Nachtwerk.exe"
  Call un.DeleteProgramFile
  Delete "$SMPROGRAMS\Nachtwerk.lnk"
  Delete "$INSTDIR\notify.wav"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\Uninstall.exe"
  ; The user's settings file stays; the folder goes when nothing else is in it.
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
