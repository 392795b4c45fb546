; The gatebridge installer for a gate PC (32-bit x86), built by scripts/pack-windows with
;   makensis -DVERSION=x.y.z -DSOURCE=<repository> -DSTAGE=<unpacked zip folder>
;            -DOUTFILE=<setup.exe> -DFILES=<the Delete lines of the staged files>
; Programs go to Program Files (read-only to users); TOLVANEX.ini and the daily logs live in
; the per-machine data folder %ProgramData%\gatebridge, which users may change and which the
; program finds through GATEBRIDGE_HOME. A folder users may write is never one the program
; loads DLLs from: the sites' libraries stay beside the program.
Unicode true
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "WinMessages.nsh"

!define PRODUCT "gatebridge"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define ENVIRONMENT_KEY "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
!define EVENT_SOURCE_KEY "SYSTEM\CurrentControlSet\Services\EventLog\Application\${PRODUCT}"
; Users (S-1-5-32-545) by their SID, so the name's language does not matter.
!define USERS_SID "*S-1-5-32-545"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ManifestDPIAware true
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "gatebridge project"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "gatebridge project; Qt and the mingw runtime under their licences"

!define MUI_ICON "${SOURCE}/packaging/windows/gatebridge.ico"
!define MUI_UNICON "${SOURCE}/packaging/windows/gatebridge.ico"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Korean"
!insertmacro MUI_LANGUAGE "English"

Var DataDir

; The running program holds its files: it is ended (it ends only through its tray menu
; otherwise, and Windows closes its ports with the process).
!macro EndRunningProgram
  nsExec::ExecToLog 'taskkill /F /IM gatebridge.exe'
  Pop $0
  Sleep 1000
!macroend

Function .onInit
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "Install"
  StrCpy $DataDir "$APPDATA\${PRODUCT}"
  !insertmacro EndRunningProgram

  SetOutPath "$INSTDIR"
  File /r /x TOLVANEX.ini "${STAGE}/*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; Settings and logs: an existing TOLVANEX.ini (an upgrade) is kept as it is.
  CreateDirectory "$DataDir"
  ${IfNot} ${FileExists} "$DataDir\TOLVANEX.ini"
    SetOutPath "$DataDir"
    File "${STAGE}/TOLVANEX.ini"
  ${EndIf}
  nsExec::ExecToLog 'icacls "$DataDir" /grant ${USERS_SID}:(OI)(CI)M /T /Q'
  Pop $0
  WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "GATEBRIDGE_HOME" "$DataDir"
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000

  ; The event log source (logging mode 4): the .NET message file shows each text as it is.
  WriteRegExpandStr HKLM "${EVENT_SOURCE_KEY}" "EventMessageFile" "%SystemRoot%\Microsoft.NET\Framework\v4.0.30319\EventLogMessages.dll"
  WriteRegDWORD HKLM "${EVENT_SOURCE_KEY}" "TypesSupported" 7

  ; Every user's logon starts the program, with the daily log file (logging mode 1).
  WriteRegStr HKLM "${RUN_KEY}" "${PRODUCT}" '"$INSTDIR\gatebridge.exe" 1'
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\gatebridge.exe" "1"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "gatebridge project"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\gatebridge.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there and the logon start; TOLVANEX.ini and the logs in
; the data folder stay, and so do the sites' libraries beside the program.
Section "Uninstall"
  !insertmacro EndRunningProgram
  !include "${FILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegValue HKLM "${RUN_KEY}" "${PRODUCT}"
  DeleteRegValue HKLM "${ENVIRONMENT_KEY}" "GATEBRIDGE_HOME"
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
