/*
 * Holds the English text of each installer message as an inline constexpr char array, grouped
 * under the exception kind that raises it. A text is handed whole to IException, or to Format for
 * the kinds that take arguments. Format accepts only %s for a text, %d for an integer and %% for a
 * percent sign, and checks each placeholder, in order, against its argument's kind. IException
 * first looks the whole English text up in the translator, so the placeholders and their order are
 * part of what a translation must match. A language line cannot carry ";" inside a string's text,
 * so a text here holding one could not be matched by a string translation. The EAPIRoutines and
 * EIRCannotWriteValue texts are used without translation.
 */
#pragma once
// The English texts of the installer's messages, letter for letter: they are
// the keys a translation must match (typos included). Grouped by the
// exception kind that raises them (named in the comments); "%s" is usually a
// component's or a file's name.
namespace velk::installer::messages {

// IEInstall
inline constexpr char kTwoInstallComponents[] =
    "The TInstall component does not currently support the use of 2 TInstall components in the same project";
// No placeholder: the translated text is the whole message, so any arguments given with it would
// not fit the format.
inline constexpr char kMainFormUndefined[] =
    "Application.MainForm is undefined and the TInstall is not on a form. Therefore, therefore the TInstall can't run the installation automatically";
// This text and the next have no placeholder.
inline constexpr char kOneLineInBuildInf[] =
    "Must be 1 line in BUILD.INF. This line should specify the build directory";
inline constexpr char kNeedBuildInf[] =
    "Need to have a BUILD.INF file in this directory with the first line specifying the build directory";
inline constexpr char kAbortedByUser[] =
    "Aborted by user";
inline constexpr char kCannotCreateSetup1OnA[] =
    "Cannot create setup.1 on the A drive. Probably not enough room";
inline constexpr char kCannotCreateSetupExeOnA[] =
    "Cannot create setup.exe on the A drive. Probably not enough room";
inline constexpr char kTransferOnlyThroughSelfExtractor[] =
    "Sorry... You can only transfer this installation to floppies through the self-extracting file. Usage example: setup.exe *TODISK";
inline constexpr char kDistributeTypeDesignTime[] =
    "DistributeType can only be set at design-time";
// One %s: the name of the archive file that could not be read.
inline constexpr char kCannotReadExtractionInfo[] =
    "Could not read the extraction info from the archive file %s when trying to find the correct offset into the self extracting file";
inline constexpr char kUnfinishedBusinessRegistry[] =
    "The TInstall could not either write or read unfinished business from the registry";
inline constexpr char kCannotRegisterRunOnce[] =
    "Cannot register the install to be run on reboot in the RunOnce key in the registry";
inline constexpr char kInvalidUnfinishedEntry[] =
    "There is an invalid entry for the unfinished install list %s";
inline constexpr char kCannotReadRemoteList[] =
    "Cannot read the remote list of files: %s";
// Two %s, the source first and the destination second; arguments given in the other order would
// make a misleading message without any error.
inline constexpr char kCannotCopyInstallApplication[] =
    "Cannot copy the installation application from %s to %s";
// Two %s, as above: where the loading program was copied from, then where to.
inline constexpr char kCannotCopyLoadingProgram[] =
    "Cannot copy the loading program from %s to %s";
inline constexpr char kDiskTooFullOrCorrupt[] =
    "The disk that you have specified has been determined to be either too full or is corrupt while trying to copy the SETUP.1 archive file. You should probably clear all files off of the drive. Minimally, you should leave enough space on the drive for the SETUP.1 archive file.";
inline constexpr char kLoaderProgramNotFound[] =
    "The loader program %s was not found";
inline constexpr char kExecutableBlank[] =
    "Cannot create setup file. Executable is blank";
inline constexpr char kCannotFindExecutable[] =
    "TInstall: Cannot find the executable file %s";
// Two %s: the file that could not be loaded, then where it was to go.
inline constexpr char kCannotLoadSelfExtractor[] =
    "Cannot create the self-extracting exe because %s could not be loaded onto %s";
inline constexpr char kStandAloneNeedsLoader[] =
    "Cannot build a stand alone executable if the UseLoadingProgram property of the TInstall is set to False";
// One %s between the angle brackets: the parameter as given. The list of switches is part of the
// key, so changing it stops every translation of this text from matching.
inline constexpr char kInvalidParameter[] =
    "Invalid parameter <%s>. Valid command line parameters are: -b (Build), -d (Debug), -f (Transfer to floppies), -e (Called by self-extractor), -r (After reboot)";
inline constexpr char kTransferringToFloppies[] =
    "Transferring this installation to floppies. Please wait...";
// The group's only %d takes an integer disk number; a text argument is a wrong kind and raises
// FormatError, and CreateFmt then leaves the format text itself as the message.
inline constexpr char kPleaseInsertDisk[] = "Please insert disk %d";
inline constexpr char kReadingFileInformation[] = "Reading file information...";
inline constexpr char kCouldNotReboot[] = "Could not reboot windows. Please manually reboot windows.";
// Our own refusals of the build (the loader takes at most 50 entries; a
// file list keeps 39 characters of a name).
inline constexpr char kTooManyPresetupFiles[] =
    "Cannot build: %d pre-setup files were given and the loading program takes at most 49";
// Two %s, the component first, then the file. With 39 characters of a name kept, 40 is the first
// length refused.
inline constexpr char kComponentNameTooLong[] =
    "Cannot build the list of files: the name of the component %s of the file %s has 40 characters or more";
// IEInstallNetLocNil
inline constexpr char kNetLocationNeeded[] =
    "Must assign a net location via the NetLocation property before you can set the distribute type";
// IEPathSpecifier
inline constexpr char kMustBeKindForSpecifier[] =
    "%s must be a %s to use the %s path specifier";
// One %s, the name of the component whose specifier could not be expanded, as in the two texts
// below.
inline constexpr char kContainerDestDirNeedsContainer[] =
    "Cannot use ddContainerDestDir for %s unless you assign a Container";
inline constexpr char kContainerArchiveFileNeedsContainer[] =
    "Cannot use ddContainerArchiveFile for %s unless you assign a Container";
inline constexpr char kContainerNotFileRelated[] =
    "Cannot use the ddContainerArchiveFile path specifier for %s because the Container is not a TFileRelated descendant";
inline constexpr char kNoInstallForSpecifier[] =
    "There is no TInstall component so the path specifier could not be expanded for %s";
inline constexpr char kMainInstallDirForInstall[] =
    "Cannot use the ddMainInstallDir path specifier for a TInstall component";
inline constexpr char kSpecifierNotFound[] =
    "Could not find the path specifier";
inline constexpr char kFileContainerReference[] =
    "A file container cannot reference another file container or group";
inline constexpr char kObjectLinkNeeded[] =
    "Cannot use ddObjectLink for %s unless you assign a value to ObjectLink";
// IEPathSpecifierList
inline constexpr char kNilSpecifier[] =
    "Tried to add a nil object to the path specifier list";
// IEInstallContainer
inline constexpr char kNoRegisteredType[] =
    "Class must declare a registered type";
// Two %d, both integers: the index first, then the ComponentType; the text itself suggests the
// caller's two values may arrive swapped.
inline constexpr char kBadCompCall[] =
    "Bad call to the Comp procedure which returns a TInstallObject for a TInstallContainer component. The parameters are probably reversed. Index: %d, ComponentType: %d";
// %s, the component's name, then %d, the index used.
inline constexpr char kBadHelperIndex[] =
    "Tried to reference a helper component in the following component: %s. The following index was used: %d";
inline constexpr char kBlankHelper[] =
    "Cannot add a blank base helper component to %s";
// No placeholder; raised as the plain translated text.
inline constexpr char kCircularReference[] =
    "Circular reference";
// IEFileRelated
inline constexpr char kLoginInformationMissing[] =
    "%s could not install itself because the LoginInformation property of the TInstall component has not been properly filled in";
// One %s: the name of the component that could not install itself.
inline constexpr char kNetLocationIncomplete[] =
    "%s could not install itself because the TNetLocation component's properties, in the NetLocation property, have not been filled in";
// IEFileRel_NoNetLocation
inline constexpr char kNoNetLocation[] =
    "Could not find a net install location for %s";
// IEFileContainer
inline constexpr char kBadInformationParameter[] =
    "DoInformationEventControl says bad %d parameter";
// One %s: the name of the receiver of the wrong object.
inline constexpr char kNotDownloadStatusParameter[] =
    "The PO object passed to %s is not a TDownloadStatusParameter object";
inline constexpr char kArchiveNotDownloaded[] =
    "%s has not yet downloaded the archive file and therefore cannot retrieve the path of the archive file";
inline constexpr char kBothForceOptions[] =
    "Cannot pass both coForceNetFilesLocal and coForceFilesNet to Compress";
// Two %s: the component, then the archive file it could not delete.
inline constexpr char kCannotDeleteArchive[] =
    "%s cannot delete the archive file %s";
inline constexpr char kInformationNotInstallFile[] =
    "DoInformationEventControl parameter is not TInstallFile";
inline constexpr char kInformationNotList[] =
    "DoInformationEventControl--PO is not a TList object";
inline constexpr char kInformationTooFewEntries[] =
    "DoInformationEventControl--Not engouh parameters for status event";
inline constexpr char kInformationBadFirst[] =
    "DoInformationEventControl says bad first parameter";
inline constexpr char kInformationBadSecond[] =
    "DoInformationEventControl says bad second parameter";
// IEfcDuplicateFile
inline constexpr char kDuplicateFile[] =
    "There is already a file with the name :%s";
// IECustomInstallFile
inline constexpr char kCannotRegisterMoveAfterReboot[] =
    "%s cannot register a routine in the register to move the files after the computer is reboot";
// One %s after "File is :"; the colon with no blank after it is part of the key, and a translation
// must match it as written.
inline constexpr char kDestinationDirBlank[] =
    "Cannot compress,copy, or install the following file because it's destination directory is blank. File is :%s";
inline constexpr char kArchiveFileBlank[] =
    "Cannot either compress or decompress the following file because it's archive file property is blank. File is :%s";
inline constexpr char kCannotUpdateDllCount[] =
    "Cannot update the DLL count for the following file :%s:";
inline constexpr char kCannotReadSizeDateVersion[] =
    "Could not open or find the following file when trying to read the Size, Date, and Version :%s";
inline constexpr char kCannotReadInfoFromArchive[] =
    "%s cannot perform ReadInfoFromArchive because either no container is assigned or the container is not TFileContainer";
// Three placeholders: the ActiveX file (%s), the file component (%s), then GetLastError's value as
// an integer (%d).
inline constexpr char kDllRegisterServerNotFound[] =
    "Could not register the ActiveX component, %s, because the DllRegisterServer function could not be found. The file component is %s. The following value is the value of the GetLastError function: %d";
// The order here is %s, %d, %s: the file, the integer DllRegisterServer returned, then the
// component. This differs from the text above, so arguments must follow each text's own order.
inline constexpr char kDllRegisterServerFailed[] =
    "Could not register the ActiveX component, %s, because the DllRegisterServer function returned a value of %d. The file component is %s";
// Four placeholders: the file, the path given to LoadLibrary, the component (all %s), then the
// error code (%d).
inline constexpr char kLoadLibraryFailed[] =
    "Could not register the ActiveX component, %s, because the LoadLibrary(%s) procedure returned a value of 0. The file component is %s. The following value is the value of the GetLastError function: %d";
// The same four as above, with the WinExec command line as the second %s.
inline constexpr char kWinExecFailed[] =
    "Could not register the ActiveX component, %s, because the WinExec(%s,SW_HIDE) function returned a value < 32. The file component is %s. The following value is the value of the GetLastError function: %d";
// %s, the file component, then %d, the error code.
inline constexpr char kCannotOpenSharedDlls[] =
    "Could not open the key SharedDLLs key in the registry. File component %s. GetLastError return: %d";
// A file of the install that could not be written, named by its real
// path, and why (one of the reasons below).
inline constexpr char kCannotWriteFile[] = "Cannot write the file %s: %s";
// The reasons hold no placeholder and are passed as the text argument that fills the second %s of
// kCannotWriteFile.
inline constexpr char kReasonAccessDenied[] = "the file or its folder is read-only, or access to it was denied";
inline constexpr char kReasonInUse[] = "the file is in use by another program";
inline constexpr char kReasonNoSpace[] = "there is not enough space on the disk";
inline constexpr char kReasonFolderNotMade[] = "its folder could not be created";
// The only reason with its own %d: it is formatted first, so code 5 gives "the system reported
// error 5", and that text then fills kCannotWriteFile's second %s.
inline constexpr char kReasonSystemError[] = "the system reported error %d";
// Two %s: the waiting file first, then the file it could not replace.
inline constexpr char kWaitingFileNotInPlace[] =
    "The file %s could not take the place of %s. Restart Windows to finish the installation.";
// No placeholder: raised as the plain translated text.
inline constexpr char kOtherRunAlive[] =
    "Another installation of this program is running. Wait for it to end, then start this one again.";
inline constexpr char kDestinationNotWritten[] =
    "Cannot create the file %s";
inline constexpr char kCannotWriteUninstallRecord[] =
    "%s could not write its uninstall record under %s";
inline constexpr char kContainerNotFileContainer[] =
    "The following TInstallFile component %s requires the Container property to be a component descended from the TFileContainer component";
// IENoQuorvelPath (the kit's folder on the library search path)
inline constexpr char kKitSearchPathEmpty[] =
    "The library search path is empty, so the folder of the setup kit cannot be found. Add the kit's folder to the value %s of HKEY_CURRENT_USER\\%s";
// Three %s: the file looked for, the value's name, then the key's path below HKEY_CURRENT_USER.
// The "\\" in the source is one backslash, so a key path that itself starts with a backslash would
// show two.
inline constexpr char kKitFolderNotFound[] =
    "None of the folders of the library search path holds %s. Add the setup kit's folder to the value %s of HKEY_CURRENT_USER\\%s";
// IECustomInstallFileList
inline constexpr char kBlankInstallFile[] =
    "Cannot add a blank entry to the TCustomInstallFileList object";
// IEContainerList
inline constexpr char kBlankContainer[] =
    "Cannot add a blank entry to the TInstallContainerList object";
// IEInstallGroup
inline constexpr char kGroupContainer[] =
    "A TInstallGroup component can only be contained by a TInstall, or another TInstallGroup component";
// IEInstallBDE
inline constexpr char kCannotLoadIdapinst[] =
    "Could not load IDAPINST.DLL in cmp_TInstallBDE. If you have the UseLoadingProgram set to FALSE for the TInstall component, then you will need to distribute this file along with your installation executable file. If you are running your install project in the IDE, then you need to copy IDAPINST.DLL, which can be found in the Quorvel directory, into the directory for this project";
inline constexpr char kNoIdapiCnf[] =
    "Could not find a IDAPI.CNF file in the TInstallBDE";
inline constexpr char kMoreThanOneIdapiCnf[] =
    "More than one IDAPI.CNF file found for the BDE group";
inline constexpr char kNoSqlLinkKey[] =
    "There is no %s key in your registry. Cannot read the information for SQL Link";
// Two %s: the key that could not be opened, then the SQL Link's name.
inline constexpr char kCannotOpenSqlLinkKey[] =
    "Cannot open the %s key in your registry. Cannot read the information for %s SQL Link";
inline constexpr char kNoBlw32Key[] =
    "There is no \\Software\\Borland\\BLW32 key in the registry, no entries in this key, or the BLAPIPATH entry does not point to a valid directory. Therefore the .BLL files could not be added";
// IEInstallBDE: our own texts (the engine installer library takes at most
// 255 characters; a configuration that can't be moved aside is an error).
inline constexpr char kTextTooLongForIdapinst[] =
    "The text %s is longer than 255 characters and cannot be passed to IDAPINST.DLL";
inline constexpr char kNoKitForIdapinst[] =
    "The Quorvel directory could not be found. Add IDAPINST.DLL to the PresetupFiles property of the TInstall component by hand";
// Two %s: the configuration file, then where it was to be moved.
inline constexpr char kCannotMoveConfig[] =
    "Could not move the configuration file %s to %s";
// IEBDEFileDoesNotExist
inline constexpr char kFileNotInKitFolder[] =
    "Cannot find the %s file in the Quorvel directory";
// One %s: the file that was to be added.
inline constexpr char kFileToAddNotFound[] =
    "Cannot find the file %s to add to the TInstallBDE component.";
// IEBDEDLLMissing
inline constexpr char kDllMissing[] =
    "The BDE DLL file %s cannot be found in the BDE DLL dir %s";
// IEBDEVersionInvalid
inline constexpr char kInvalidVersion[] =
    "The BDE DLL idapi32.dll has an invalid version. Cannot determine the version of the BDE that is on your computer";
// IEBDELanguageDifferent
inline constexpr char kLanguageDifferent[] =
    "The Borland Database Engine installed on this machine is a different language from the Borland Database Engine being installed";
// IEBDENoIntrbaseMsgFile
inline constexpr char kNoInterbaseMsgFile[] =
    "The Interbase MSG file could not be found";
// IEUninstallEXE
inline constexpr char kNoInstallForUninstall[] =
    "%s could not write information about the uninstall to the registry because there was no TInstall component";
// IEInstallShellLink
inline constexpr char kCannotInitializeShellLink[] =
    "Could not initialize IShellLink with following error code returned: %d";
inline constexpr char kLinkNotInstalled[] =
    "The TCustomInstallShellLink %s name could not be installed. The following error was reported %s";
// Two %s and one %d: the link's name, the reported error text, then the error code as an integer.
inline constexpr char kLinkNotInstalledCode[] =
    "The TCustomInstallShellLink %s name could not be installed. The following error was reported %s. Error code %d";
inline constexpr char kLinkNameBlank[] =
    "The LinkName is blank for %s and therefore could not be installed";
inline constexpr char kNoInstallForLink[] =
    "%s cannot perform operation because there is no TInstall component";
inline constexpr char kMainLinkNeedsGroup[] =
    "To create a TInstallMainLink you must first have a TMainLinkGroup component in your project";
inline constexpr char kMainLinkGroupContainer[] =
    "The TMainLinkGroup component must be the Container for TInstallMainLink and TSubLinkGroup components";
// IEInstallShellLink: our own texts (a path the shell can't take is not cut;
// a shortcut that could not be written is an error).
inline constexpr char kLinkPathTooLong[] =
    "The link path %s is longer than 259 characters";
// One %s: the path of the Internet shortcut.
inline constexpr char kShortcutNotWritten[] =
    "Could not write the Internet shortcut %s";
// Our own text: the uninstall record refused every key it tried.
inline constexpr char kFilesRecordNotWritten[] =
    "Could not record %s for the uninstall under %s";
// IEShellLinkGroup
inline constexpr char kOneMainLinkGroup[] =
    "You can only have one TMainLinkGroup component in your project";
// IEInstallShellLinkList
inline constexpr char kBlankShellLink[] =
    "Cannot add a blank entry to the shell link list";
// IERegistryEntry
inline constexpr char kCannotCreateKey[] =
    "%s cannot create the key %s in the registry";
// IERegistryEntries
inline constexpr char kNilOwner[] =
    "Cannot create a TRegistryEntries component with a Nil Owner";
// IEInstallRegistry
inline constexpr char kNoInstallComponent[] =
    "There is no TInstall component in your project";
// IEInstallRegistryList
inline constexpr char kBlankRegistryEntry[] =
    "Cannot add blank entry to the registry list";
// IException
inline constexpr char kNilParameter[] =
    "%s got a nil PO parameter";
// This text and the two below each take one %s, the name of the receiver that got the wrong
// object.
inline constexpr char kNotMessageParameter[] =
    "The PO object passed to %s is not a TMessageParameter object";
inline constexpr char kNotFileStatusParameter[] =
    "The PO object passed to %s is not a TFileStatusParameter object";
inline constexpr char kNotDownloadStatusParameterForDialog[] =
    "The PO object passed to %s is not a TDownloadStatusParameter object";

// Messages that hold a vertical bar.
inline constexpr char kKitRegistryKeyInvalid[] =  // IEInstall
    "The HKEY_LOCAL_MACHINE | %s key in the registry is either missing or points to an invalid Quorvel directory";
// The vertical bar is plain text to Format; only %s, %d and %% are read as placeholders.
inline constexpr char kNoDllPathEntry[] =  // IEBDENoDLLEntry
    "Cannot find the \\Software\\Borland\\Database Engine | DLLPath registry entry in your registry under the HKEY_LOCAL_MACHINE root key";
inline constexpr char kNoInterbaseEntry[] =  // IEBDENoIntrbaseEntry
    "Cannot find the \\SOFTWARE\\BORLAND\\INTERBASE\\CURRENTVERSION | RootDirectory registry entry in your registry under the HKEY_LOCAL_MACHINE root key";
inline constexpr char kNoResourceKey[] =  // IEBDENoResourceDLLEntry
    "The \\SOFTWARE\\BORLAND\\DATABASE ENGINE | RESOURCE key could not be found in your registry";

// IEInstall: the owner of the driver, and the hints on the command line.
inline constexpr char kInstallOwnerMustBeForm[] =
    "The owner of the TInstall component must be a form or a data module";
// No placeholder; each "\\" and "\"" in the source is one backslash or one quote in the text, and
// the translator matches it that way.
inline constexpr char kBuildDirectoryMissing[] =
    "You forgot to pass in the build directory. In Run | Parameters, follow this format: -d \"-sC:\\My Build\"";
inline constexpr char kLoadingProgramPathMissing[] =
    "The path of the loading program was not passed correctly. If you are running your install project in the "
    "IDE, then you need to add two command line parameters. In Run | Parameters | \"Run Parameters\", type in: "
    "-d \"-sBUILDPATH\" where BUILDPATH is the path into which you built the distributables. Example: "
    "-d \"-sC:\\My Build\".";
inline constexpr char kSelfExtractorNameMissing[] =
    "You forgot to pass in the name of the self-extracting executable. Usage example: \"-eSetup.exe\"";

// EAPIRoutines (not translated).
inline constexpr char kNoWindowsVersion[] = "Could not get information about the current version of Windows";
// This text and the two below go out as written, with no translation and no placeholder.
inline constexpr char kCannotCreateTempFile[] = "Cannot create a temporary file";
inline constexpr char kNoSystemDirectory[] = "Could not retrieve the system directroy from windows";
inline constexpr char kNoWindowsDirectory[] = "Could not retrieve the windows directory from windows";

// EIRCannotWriteValue (not translated).
inline constexpr char kCannotWriteRegistryValue[] = "Cannot install into registry. Key: %s Ident: %s Value %s";

// EAICannotExpandContainerDirMV, EAICannotExpandInstallDirMV (translated
// before they are raised).
inline constexpr char kMetaComponentNil[] = "Cannot expand the %a meta variable because the component is Nil";
// As Format sees it, "%c" here, like "%a" and "%i" in the texts around it, is an unknown
// placeholder, so Placeholders returns none for these texts. They can only be used as they stand,
// not formatted with arguments.
inline constexpr char kMetaContainerComponentNil[] = "Cannot expand the %c meta variable because the component is Nil";
inline constexpr char kMetaContainerNil[] = "Cannot expand the %c meta variable because the Container property is Nil";
// The %i letter, like %a and %c, stays in the message literally once the text is translated.
inline constexpr char kMetaNoInstall[] = "Cannot expand the %i meta variable because there is no TInstall component";

// EAIUserAbort.
inline constexpr char kUserAbort[] = "Installation aborted by the user";

}  // namespace velk::installer::messages
