# Makes the two installers from the folder that zip.cmake laid out: the
# setup program (NSIS) and the Windows Installer package (wixl). Each is
# told the files one by one, so that each removes exactly what it put
# there. Run by the windows-installers target with -D settings:
#   APP       the laid-out folder          WORK  a folder for what it writes
#   NSI       the configured setup script  WXS   the configured package
#   SETUP     the setup program to write   MSI   the package to write
#   MAKENSIS, WIXL, MSIBUILD, MSIINFO, FAKETIME  the tools
#   GUIDS     the namespace the package's component GUIDs are made in
#   EPOCH_FILE  holds the time of the commit, which the package is dated by
#
# The same folder gives the same two installers, byte for byte: the setup
# program stores no file's date (the files are dated as they are installed);
# the package's cabinet dates every file by the commit, its summary is
# dated by the commit too, and its package code, which Windows Installer
# takes to tell one package from another, is made from everything that
# goes into it, so that it changes whenever the package does.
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

set(install "!macro InstallFiles\n    SetDateSave off\n")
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
file(STRINGS ${EPOCH_FILE} epoch LIMIT_COUNT 1)
set(package_inputs "")
foreach(input ${WXS} ${WORK}/files.wxs ${WORK}/_ForceCodepage.idt)
    file(SHA256 ${input} hash)
    string(APPEND package_inputs "${hash}\n")
endforeach()
foreach(file ${files})
    file(SHA256 ${APP}/${file} hash)
    string(APPEND package_inputs "${file} ${hash}\n")
    # What the cabinet dates each file by.
    execute_process(COMMAND touch -h -d @${epoch} ${APP}/${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
string(SHA256 package_hash "${package_inputs}")
string(UUID package_code NAMESPACE ${GUIDS} NAME "package ${package_hash}" TYPE SHA1 UPPER)
# wixl and msibuild date the package by the clock, and wixl gives it a
# package code at random: they run with the clock stopped at the commit's
# time, and the package is given its code last.
execute_process(COMMAND date -u -d @${epoch} "+%Y-%m-%d %H:%M:%S"
    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(at_commit ${CMAKE_COMMAND} -E env TZ=UTC WINDOWS_LANGUAGE=ja ${FAKETIME} -f ${commit_time})
execute_process(COMMAND ${at_commit} ${WIXL} --arch x64 -o ${MSI} ${WXS} ${WORK}/files.wxs
    WORKING_DIRECTORY ${top} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${at_commit} ${MSIBUILD} ${MSI} -i ${WORK}/_ForceCodepage.idt
        -q "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('RemoveExistingProducts', 1401)"
    COMMAND_ERROR_IS_FATAL ANY)
# The summary's title, author and template as wixl wrote them, with the
# package code.
execute_process(COMMAND ${MSIINFO} suminfo ${MSI} OUTPUT_VARIABLE summary COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "Subject: ([^\n]*)" _ "${summary}")
set(subject ${CMAKE_MATCH_1})
string(REGEX MATCH "Author: ([^\n]*)" _ "${summary}")
set(author ${CMAKE_MATCH_1})
string(REGEX MATCH "Template: ([^\n]*)" _ "${summary}")
set(template ${CMAKE_MATCH_1})
execute_process(COMMAND ${at_commit} ${MSIBUILD} ${MSI} -s "${subject}" "${author}" "${template}"
        "{${package_code}}"
    COMMAND_ERROR_IS_FATAL ANY)
