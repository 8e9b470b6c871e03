# Makes the two installers from the folder that zip.cmake laid out: the
# setup program (NSIS) and the Windows Installer package (wixl). Each is
# told the files one by one, so that each removes exactly what it put
# there. Run by the windows-installers target with -D settings:
#   APP       the laid-out folder          WORK  a folder for what it writes
#   NSI       the configured setup script  WXS   the configured package
#   SETUP     the setup program to write   MSI   the package to write
#   MAKENSIS, WIXL, MSIBUILD  the tools
#   GUIDS     the namespace the package's component GUIDs are made in
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(top ${APP} DIRECTORY)
get_filename_component(app_name ${APP} NAME)

# The folders, the program's own first, then each below the one holding it.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${APP} ${APP}/*)
list(SORT files)
set(folders ".")
foreach(file ${files})
    get_filename_component(folder ${file} DIRECTORY)
    if(folder)
        list(APPEND folders ${folder})
    endif()
endforeach()
list(REMOVE_DUPLICATES folders)

set(install "!macro InstallFiles\n")
set(remove "!macro RemoveFiles\n")
set(components "")
set(bytes 0)
set(n 0)
foreach(folder ${folders})
    if(folder STREQUAL ".")
        set(windows_folder "$INSTDIR")
        set(directory "INSTALLDIR")
    else()
        string(REPLACE "/" "\\" windows_folder "$INSTDIR\\${folder}")
        set(directory "folder${n}")
    endif()
    string(UUID guid NAMESPACE ${GUIDS} NAME "component ${folder}" TYPE SHA1 UPPER)
    string(APPEND install "    SetOutPath \"${windows_folder}\"\n")
    set(component "        <Component Id=\"files${n}\" Guid=\"${guid}\">\n")
    string(APPEND component "          <RegistryValue Root=\"HKCU\" Key=\"Software\\kotonami\" Name=\"files${n}\""
        " Type=\"integer\" Value=\"1\" KeyPath=\"yes\"/>\n")
    string(APPEND component "          <RemoveFolder Id=\"remove${n}\" On=\"uninstall\"/>\n")
    set(i 0)
    foreach(file ${files})
        get_filename_component(in ${file} DIRECTORY)
        if(NOT in)
            set(in ".")
        endif()
        if(NOT in STREQUAL folder)
            continue()
        endif()
        get_filename_component(name ${file} NAME)
        string(APPEND install "    File \"${APP}/${file}\"\n")
        string(APPEND remove "    Delete \"${windows_folder}\\${name}\"\n")
        string(APPEND component "          <File Id=\"file${n}_${i}\" Source=\"${app_name}/${file}\"/>\n")
        file(SIZE ${APP}/${file} size)
        math(EXPR bytes "${bytes} + ${size}")
        math(EXPR i "${i} + 1")
    endforeach()
    string(APPEND component "        </Component>\n")
    if(NOT folder STREQUAL ".")
        # Each folder is removed only if it is left empty.
        string(APPEND remove_folders "    RMDir \"${windows_folder}\"\n")
        get_filename_component(parent ${folder} DIRECTORY)
        if(parent)
            message(FATAL_ERROR "Folders in folders are not laid out yet: ${folder}")
        endif()
        set(component "        <Directory Id=\"${directory}\" Name=\"${folder}\">\n  ${component}        </Directory>\n")
    endif()
    string(APPEND components "${component}")
    math(EXPR n "${n} + 1")
endforeach()
string(APPEND install "!macroend\n")
string(APPEND remove "${remove_folders}!macroend\n")
math(EXPR kib "(${bytes} + 1023) / 1024")
file(WRITE ${WORK}/setup-files.nsh "${install}${remove}!define SIZE_KB ${kib}\n")
file(WRITE ${WORK}/files.wxs "<?xml version=\"1.0\" encoding=\"utf-8\"?>
<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">
  <Fragment>
    <DirectoryRef Id=\"INSTALLDIR\">
${components}    </DirectoryRef>
  </Fragment>
  <Fragment>
    <ComponentGroup Id=\"files\">
")
math(EXPR last "${n} - 1")
foreach(i RANGE ${last})
    file(APPEND ${WORK}/files.wxs "      <ComponentRef Id=\"files${i}\"/>\n")
endforeach()
file(APPEND ${WORK}/files.wxs "    </ComponentGroup>\n  </Fragment>\n</Wix>\n")

file(REMOVE ${SETUP} ${MSI})
execute_process(COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8 ${NSI} COMMAND_ERROR_IS_FATAL ANY)

# The package's strings are Japanese: wixl writes them in the code page of
# the language it is told, and the database is then marked as being in it,
# code page 932, which every Windows reads. And an older version, which
# the package's Upgrade table finds, goes first, as soon as the installer
# has checked it can go on: wixl schedules that only after the new one is
# in place, which would keep the older one's files where a part of the
# program keeps its component.
file(WRITE ${WORK}/_ForceCodepage.idt "\r\n\r\n932\t_ForceCodepage\r\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env WINDOWS_LANGUAGE=ja
        ${WIXL} --arch x64 -o ${MSI} ${WXS} ${WORK}/files.wxs
    WORKING_DIRECTORY ${top} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E env WINDOWS_LANGUAGE=ja
        ${MSIBUILD} ${MSI} -i ${WORK}/_ForceCodepage.idt
        -q "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('RemoveExistingProducts', 1401)"
    COMMAND_ERROR_IS_FATAL ANY)
