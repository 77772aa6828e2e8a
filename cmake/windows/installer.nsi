; The per-user installer of Tarvelo, built by scripts/package_windows.sh with makensis:
;   makensis -DVERSION=... -DPROGRAMS=<folder> -DDATA=<folder> -DICON=<file.ico>
;            -DUNINSTALL_LIST=<file.nsh> -DDATA_CHECKS=<file.nsh> -DOUTFILE=<setup.exe>
; It needs no administrator: the programs go to %LOCALAPPDATA%\Programs\Tarvelo, the data
; files beside them (the program reads its data from its own folder). The sample department
; is copied only into a folder that holds no data files yet, so a new version installed
; over an old one never touches the clerk's data, and the uninstaller removes the programs
; only, leaving the data folder and every data file in it.
; 64-bit, as the programs it installs (and the wine that tries it) are.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"

Name "Tarvelo"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tarvelo"
InstallDirRegKey HKCU "Software\Tarvelo" "InstallDir"
BrandingText "Tarvelo ${VERSION}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvelo"
!define UNINSTALLER "Desinstalar Tarvelo.exe"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tarvelo.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Abrir Tarvelo"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductName" "Tarvelo"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileDescription" "Instalador de Tarvelo"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "LegalCopyright" "Tarvelo"

Section "Tarvelo"
  SetOutPath "$INSTDIR"
  SetOverwrite on
  File /r "${PROGRAMS}\*.*"

  ; Any data file already there: the folder is the clerk's, nothing of the sample goes in.
  !include "${DATA_CHECKS}"
  SetOverwrite off
  File /r "${DATA}\*.*"
  SetOverwrite on
  keep_data:

  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "$SMPROGRAMS\Tarvelo.lnk" "$INSTDIR\tarvelo.exe" "" "$INSTDIR\tarvelo.exe" 0
  WriteRegStr HKCU "Software\Tarvelo" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tarvelo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarvelo.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  ; The installed program files one by one, then their folders if empty: the data stay.
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\${UNINSTALLER}"
  Delete "$SMPROGRAMS\Tarvelo.lnk"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Tarvelo"
SectionEnd
