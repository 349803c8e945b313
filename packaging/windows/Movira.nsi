; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows setup program: installs Movira for the current user (no
; administrator rights needed) or, for an administrator who chooses it, for
; all users, and writes an uninstaller that takes away exactly what was
; installed. Built on Debian by tools/build-windows.sh:
;
;   makensis -DVERSION=1.3.0.1 -DSTAGE=<folder> -DOUTFILE=<setup.exe> [-DICON=<file.ico>] \
;            packaging/windows/Movira.nsi
;
; VERSION  four numbers, as Windows' version resource wants them
; STAGE    the folder whose whole contents are installed (Movira.exe,
;          COPYING.txt, licenses/ and whatever is added later)
; OUTFILE  the setup program to write
; ICON     the icon of the setup program and of the uninstaller; without it
;          resources/movira.ico, and NSIS's own where that does not exist
;
; The setup program and the uninstaller take on their command line:
;   /S             silent: no window, no question
;   /CurrentUser   for the current user only (the default)
;   /AllUsers      for all users, in Program Files (administrators)
;   /DESKTOP       also a shortcut on the desktop (the page's unchecked box)
;   /D=<folder>    the folder of a first installation (last, unquoted)
;
; makensis works from this file's folder (unless given /NOCD): paths given
; in the defines are best absolute.

Unicode true
; A 32-bit setup program would do nothing on a Windows (or a Wine) that runs
; 64-bit programs only, and the program it installs is 64-bit anyway.
Target amd64-unicode

!ifndef VERSION
  !error "VERSION is not defined: makensis -DVERSION=1.2.3.4 ..."
!endif
!ifndef STAGE
  !error "STAGE is not defined: makensis -DSTAGE=<folder of the files to install> ..."
!endif
!ifndef OUTFILE
  !error "OUTFILE is not defined: makensis -DOUTFILE=<setup program> ..."
!endif
!if ! /FileExists "${STAGE}/Movira.exe"
  !error "The stage ${STAGE} has no Movira.exe"
!endif

!define PRODUCT "Movira"
!define PUBLISHER "Quirvel - Ostrivan"
!define EXE "Movira.exe"
!define UNINSTALLER "Uninstall.exe"
; Settings › Apps lists a program by this key; one name, so that a second
; installation in the same scope replaces the entry instead of adding one.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
SetCompressor /SOLID /FINAL lzma
ManifestDPIAware true
ShowInstDetails show
ShowUninstDetails show

; This file's folder, as the working folder sees it: ${__FILEDIR__} is the
; path as given on the command line, which makensis has left by now unless
; it was given /NOCD or an absolute path.
!if /FileExists "${__FILEDIR__}/Movira.nsi"
  !define HERE "${__FILEDIR__}"
!else
  !define HERE "."
!endif

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!else if /FileExists "${HERE}/../../resources/movira.ico"
  !define MUI_ICON "${HERE}/../../resources/movira.ico"
  !define MUI_UNICON "${HERE}/../../resources/movira.ico"
!endif

; The lists of the staged files, written anew at every build: what the
; installer puts in place and the uninstaller takes away are one list.
!tempfile INSTALL_LIST
!tempfile UNINSTALL_LIST
!system 'bash "${HERE}/stage-files.sh" "${STAGE}" "${INSTALL_LIST}" "${UNINSTALL_LIST}"' = 0

; Per user unless an administrator asks for all users. "Highest": a
; standard user runs the setup program without a prompt; an administrator is
; asked once and may then choose either.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_USE_PROGRAMFILES64
; An earlier installation in the chosen scope gives the folder (an upgrade
; goes in place) and, for an administrator, the scope itself.
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_FUNCTION ScopeChosen
; /AllUsers without the rights: the box says why, and a silent caller learns
; it from the exit code, 5 as Windows' "access denied".
!define MULTIUSER_INIT_FUNCTIONQUIT QuitRefused
!define MULTIUSER_INIT_un.FUNCTIONQUIT un.QuitRefused
; MultiUser.nsh's own texts of these are English, and its Spanish page has a
; misspelt choice.
!define MULTIUSER_INIT_TEXT_ADMINREQUIRED "Para instalar ${PRODUCT} hacen falta derechos de administrador."
!define MULTIUSER_INIT_TEXT_POWERREQUIRED "Para instalar ${PRODUCT} hacen falta derechos de administrador."
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "Su cuenta no tiene derechos para instalar ${PRODUCT} para todos los usuarios de este equipo."
!define MULTIUSER_INSTALLMODEPAGE_TEXT_TOP "Elija si desea instalar ${PRODUCT} solo para usted o para todos los usuarios de este equipo.$\r$\n$\r$\nSolo para usted no hacen falta derechos de administrador. $(^ClickNext)"
!define MULTIUSER_INSTALLMODEPAGE_TEXT_ALLUSERS "Para todos los usuarios de este equipo (en Archivos de programa)"
!define MULTIUSER_INSTALLMODEPAGE_TEXT_CURRENTUSER "Solo para mí"
!define MULTIUSER_INSTALLMODEPAGE_SHOWUSERNAME

!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

Var CommandLineFolder

!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING

!insertmacro MUI_PAGE_WELCOME
; The GPL grants; it asks nothing to be accepted before the program is used.
!define MUI_LICENSEPAGE_TEXT_TOP "${PRODUCT} es software libre: puede redistribuirlo y modificarlo según estos términos."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "No hace falta aceptar la licencia para usar ${PRODUCT}; rige cuando usted lo redistribuye o lo modifica. $(^ClickNext)"
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${STAGE}/COPYING.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_CUSTOMFUNCTION_PRE DirectoryPre
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!define MUI_FINISHPAGE_RUN_TEXT "Abrir ${PRODUCT}"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Spanish"

LangString SectionProgram ${LANG_SPANISH} "${PRODUCT}"
; Short enough for the components page's list, which cuts longer names.
LangString SectionDesktop ${LANG_SPANISH} "Acceso en el escritorio"
LangString DescriptionProgram ${LANG_SPANISH} "El programa y su entrada en el menú Inicio."
LangString DescriptionDesktop ${LANG_SPANISH} "Un acceso directo a ${PRODUCT} en el escritorio."
LangString ProgramRunning ${LANG_SPANISH} "${PRODUCT} está abierto. Ciérrelo y pulse Reintentar, o pulse Cancelar."
LangString ProgramRunningLog ${LANG_SPANISH} "${PRODUCT} está abierto: no se ha cambiado nada."
LangString AllUsersUninstall ${LANG_SPANISH} "${PRODUCT} está instalado para todos los usuarios: para desinstalarlo hacen falta derechos de administrador."

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_SPANISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileDescription" "Instalación de ${PRODUCT}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "LegalCopyright" "GPL-3.0-or-later"

; Windows keeps a running program's file open: it can be neither replaced nor
; deleted. Rather than leave half an installation behind, the setup program
; and the uninstaller wait until the person closes it or gives up; silently
; they give up at once, with exit code 2 and nothing changed.
!macro WaitUntilProgramClosed
  ${Do}
    ${IfNot} ${FileExists} "$INSTDIR\${EXE}"
      ${Break}
    ${EndIf}
    ClearErrors
    FileOpen $0 "$INSTDIR\${EXE}" a
    ${IfNot} ${Errors}
      FileClose $0
      ${Break}
    ${EndIf}
    ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ProgramRunning)" /SD IDCANCEL IDRETRY`
      SetErrorLevel 2
      Abort "$(ProgramRunningLog)"
    ${EndIf}
  ${Loop}
!macroend

Section "$(SectionProgram)" SectionProgram
  SectionIn RO
  !insertmacro WaitUntilProgramClosed
  !include "${INSTALL_LIST}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0
SectionEnd

Section /o "$(SectionDesktop)" SectionDesktop
  SetOutPath "$INSTDIR"
  CreateShortCut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0
SectionEnd

; The entry of Settings › Apps, in the scope's root (SHCTX: HKCU or HKLM).
Section "-Uninstall entry"
  ; The installed files as makensis counted them, and the uninstaller.
  SectionGetSize ${SectionProgram} $1
  FileOpen $0 "$INSTDIR\${UNINSTALLER}" r
  FileSeek $0 0 END $2
  FileClose $0
  IntOp $2 $2 + 1023
  IntOp $2 $2 / 1024
  IntOp $1 $1 + $2
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionProgram} "$(DescriptionProgram)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionDesktop} "$(DescriptionDesktop)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function QuitRefused
  SetErrorLevel 5
  Quit
FunctionEnd

Function un.QuitRefused
  SetErrorLevel 5
  Quit
FunctionEnd

Function .onInit
  ; /D= has set the folder before this; MultiUser.nsh sets its own default.
  StrCpy $CommandLineFolder $INSTDIR
  !insertmacro MULTIUSER_INIT
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/DESKTOP" $R1
  ${IfNot} ${Errors}
    SectionSetFlags ${SectionDesktop} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

; Each time a scope is chosen (at start, on the command line, on its page):
; the folder of an earlier installation in that scope stays; else the one
; given with /D=, else MultiUser.nsh's default.
Function ScopeChosen
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == ""
  ${AndIf} $CommandLineFolder != ""
    StrCpy $INSTDIR $CommandLineFolder
  ${EndIf}
FunctionEnd

; An upgrade goes where the earlier version is, so the folder is not asked.
Function DirectoryPre
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    Abort
  ${EndIf}
FunctionEnd

Var UninstallerFolder
Var OwnsEntry

Section "Uninstall"
  !insertmacro WaitUntilProgramClosed
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\${UNINSTALLER}"
  ; Only when empty: the folder may be one the person chose for other files
  ; too.
  RMDir "$INSTDIR"
  ; The shortcuts and the entry belong to the installation the entry names;
  ; a copy of its folder elsewhere takes away its own files only.
  ${If} $OwnsEntry == 1
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$DESKTOP\${PRODUCT}.lnk"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd

Function un.onInit
  ; The uninstaller removes the installation it belongs to, in its own
  ; folder: MultiUser.nsh would set $INSTDIR to the folder the registry of
  ; its scope names, which may be another installation's.
  StrCpy $UninstallerFolder $INSTDIR
  !insertmacro MULTIUSER_UNINIT
  ; The scope is the one whose entry names this folder, whatever the command
  ; line says: an uninstaller started by hand from an all-users installation
  ; must not take the current user's shortcuts and entry.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  StrCpy $OwnsEntry 1
  ${If} $1 == $UninstallerFolder
    Call un.MultiUser.InstallMode.CurrentUser
  ${ElseIf} $0 == $UninstallerFolder
    ${If} $MultiUser.Privileges == "Admin"
    ${OrIf} $MultiUser.Privileges == "Power"
      Call un.MultiUser.InstallMode.AllUsers
    ${Else}
      MessageBox MB_OK|MB_ICONSTOP "$(AllUsersUninstall)" /SD IDOK
      SetErrorLevel 5
      Quit
    ${EndIf}
  ${Else}
    StrCpy $OwnsEntry 0
  ${EndIf}
  StrCpy $INSTDIR $UninstallerFolder
FunctionEnd

!delfile "${INSTALL_LIST}"
!delfile "${UNINSTALL_LIST}"
