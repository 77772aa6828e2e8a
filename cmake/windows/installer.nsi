; The per-user installer of Tarvelo, built by scripts/package_windows.sh with makensis:
;   makensis -DVERSION=... -DPROGRAM_FILES=<file.nsh> -DSAMPLE_LIST=<file.nsh> -DICON=<file.ico>
;            -DSAMPLE_FILES=<file.nsh> -DUNINSTALL_LIST=<file.nsh> -DOUTFILE=<setup.exe>
; It needs no administrator: the programs (and the guide, guia\) go to
; %LOCALAPPDATA%\Programs\Tarvelo, the sample department into its subfolder ejemplo\, its
; files read-only. No list goes beside the programs, so the window program's first start
; asks for the data folder (offering to copy the sample into a new one) instead of taking
; the program's hidden folder for it: the clerk's data live where the clerk chose.
; Everything the installer writes is the program's, replaced whole by the next install; the
; uninstaller removes exactly those files, so data files beside the programs (an earlier
; version put the sample there, and a clerk may have worked on it) stay as they are.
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

; SampleAttributes ATTRIBUTES: sets the attributes of every file of ejemplo\ that is there.
!include "${SAMPLE_FILES}"

Section "Tarvelo"
  SetOutPath "$INSTDIR"
  SetOverwrite on
  ; The programs' files, one File each in a fixed order (PROGRAM_FILES, from the script).
  !include "${PROGRAM_FILES}"

  ; The sample of this version, over the one of an earlier install (made writable for that).
  !insertmacro SampleAttributes NORMAL
  !include "${SAMPLE_LIST}"
  !insertmacro SampleAttributes READONLY
  SetOutPath "$INSTDIR"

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
  ; The installed files one by one, then their folders if empty: anything else stays.
  !insertmacro SampleAttributes NORMAL
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\${UNINSTALLER}"
  Delete "$SMPROGRAMS\Tarvelo.lnk"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Tarvelo"
SectionEnd
