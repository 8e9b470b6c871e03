# How the Windows program and its three downloads are made, included by
# window/CMakeLists.txt where it builds for Windows, in that folder's scope:
# the program's icon and version information, then the zip, the setup
# program (NSIS) and the Windows Installer package (wixl) of it. The
# files this names stand beside it.

# A program with no console window, its icon and version information
# embedded, as Explorer shows them.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(KOTONAMI_ICO ${CMAKE_CURRENT_BINARY_DIR}/kotonami.ico)
add_custom_command(OUTPUT ${KOTONAMI_ICO}
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/pack-ico.py
            ${KOTONAMI_ICO} ${icon_files}
    DEPENDS ${icon_files} ${CMAKE_CURRENT_LIST_DIR}/pack-ico.py
    VERBATIM)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kotonami.rc.in kotonami.rc @ONLY)
target_sources(kotonami PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/kotonami.rc ${KOTONAMI_ICO})
set_target_properties(kotonami PROPERTIES WIN32_EXECUTABLE ON)

# Cross-built here: the zip a Windows user unzips and runs, the program
# beside the Qt libraries and plugins and the compiler's runtime. (A
# native build has windeployqt for that.)
if(NOT CMAKE_CROSSCOMPILING)
    return()
endif()
get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
set(runtime)
set(runtime_sources)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}")
        message(FATAL_ERROR "The compiler does not know where ${dll} is")
    endif()
    # A copy in the build folder, where the tests under Wine find it too,
    # wherever the compiler was.
    configure_file(${path} ${PROJECT_BINARY_DIR}/runtime/${dll} COPYONLY)
    list(APPEND runtime ${PROJECT_BINARY_DIR}/runtime/${dll})
    file(REAL_PATH ${path} path)
    list(APPEND runtime_sources ${path})
endforeach()
set(KOTONAMI_WINDOWS_RUNTIME ${runtime} CACHE INTERNAL "The compiler's runtime DLLs")

# Most Windows outside Japan has no mincho, and no Windows has a brush
# face: the faces the layout falls back to travel with the program, the
# files Debian's packages bring on Linux as they ship them, each beside
# its package's copyright file, which holds its licence in full. They
# stand in a "fonts" folder beside the program, and beside the tests,
# which load them as the program does.
find_program(FC_LIST fc-list REQUIRED)
find_program(DPKG_QUERY dpkg-query REQUIRED)
set(bundled_fonts)
foreach(face KouzanBrushFontGyousyo IPAMincho IPAPGothic)
    execute_process(COMMAND ${FC_LIST} -f "%{file}\n" ${face}
        OUTPUT_VARIABLE files OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" files "${files}")
    list(FILTER files INCLUDE REGEX "\\.ttf$")
    if(NOT files)
        message(FATAL_ERROR "No ${face} to bring along: make deps installs it")
    endif()
    list(SORT files)
    list(GET files 0 file)
    file(REAL_PATH ${file} file)
    execute_process(COMMAND ${DPKG_QUERY} -S ${file}
        OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE ":.*" "" package "${owner}")
    get_filename_component(name ${file} NAME)
    foreach(folder ${CMAKE_CURRENT_BINARY_DIR}/fonts ${PROJECT_BINARY_DIR}/tests/fonts)
        configure_file(${file} ${folder}/${name} COPYONLY)
        configure_file(/usr/share/doc/${package}/copyright
            ${folder}/${package}-copyright.txt COPYONLY)
    endforeach()
    list(APPEND bundled_fonts ${CMAKE_CURRENT_BINARY_DIR}/fonts/${name})
endforeach()

# The licence of every other part that travels: the program's own, and in
# licenses/ Qt's (the copyright file of the Debian Qt it is built from,
# with the LGPL-3.0 and the GPL-3.0 it refers to in full) and those of the
# packages the compiler's runtime DLLs come from; with a readme, Japanese
# first, all as Windows' Notepad reads them.
set(licenses ${CMAKE_CURRENT_BINARY_DIR}/licenses)
file(REMOVE_RECURSE ${licenses})
configure_file(/usr/share/doc/qt6-base-dev/copyright ${licenses}/qt6-base-copyright.txt COPYONLY)
foreach(text LGPL-3 GPL-3)
    configure_file(/usr/share/common-licenses/${text} ${licenses}/${text}.0.txt COPYONLY)
endforeach()
foreach(path ${runtime_sources})
    execute_process(COMMAND ${DPKG_QUERY} -S ${path}
        OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE ":.*" "" package "${owner}")
    configure_file(/usr/share/doc/${package}/copyright ${licenses}/${package}-copyright.txt
        COPYONLY)
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in README.txt.utf8 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt.utf8 COPYONLY)
set(texts ${CMAKE_CURRENT_BINARY_DIR}/README.txt.utf8 ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt.utf8)

find_program(MINGW_STRIP NAMES x86_64-w64-mingw32-strip REQUIRED)
set(zip_name kotonami-${PROJECT_VERSION}-win64)
add_custom_target(windows-zip ALL
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:kotonami> -DQT=${qt_prefix}
            "-DRUNTIME=${runtime}" -DSTRIP=${MINGW_STRIP} -DFONTS=${CMAKE_CURRENT_BINARY_DIR}/fonts
            -DOUT=${PROJECT_BINARY_DIR}/${zip_name} -DZIP=${PROJECT_BINARY_DIR}/${zip_name}.zip
            -DPYTHON=$<TARGET_FILE:Python3::Interpreter> -DPACK_ZIP=${PROJECT_SOURCE_DIR}/cmake/pack-zip.py
            -DEPOCH_FILE=${PROJECT_BINARY_DIR}/source-date-epoch
            -DLICENSES=${licenses} "-DTEXTS=${texts}"
            -DWINDOWS_TEXT=${PROJECT_SOURCE_DIR}/cmake/windows-text.py
            -P ${CMAKE_CURRENT_LIST_DIR}/zip.cmake
    DEPENDS kotonami ${bundled_fonts} ${CMAKE_CURRENT_LIST_DIR}/zip.cmake
            ${PROJECT_SOURCE_DIR}/cmake/pack-zip.py ${PROJECT_SOURCE_DIR}/cmake/windows-text.py
            ${texts}
    BYPRODUCTS ${PROJECT_BINARY_DIR}/${zip_name}.zip
    COMMENT "Zipping ${zip_name}.zip"
    VERBATIM)

# And the two installers of the same folder: the setup program most
# users run, and the Windows Installer package that IT deploys. Their
# name is the one the desktop entry gives the program in Japanese.
find_program(MAKENSIS makensis REQUIRED)
find_program(WIXL wixl REQUIRED)
find_program(MSIBUILD msibuild REQUIRED)
find_program(MSIINFO msiinfo REQUIRED)
find_program(FAKETIME faketime REQUIRED)
file(STRINGS ${PROJECT_SOURCE_DIR}/data/${KOTONAMI_APP_ID}.desktop KOTONAMI_DISPLAY_NAME ENCODING UTF-8
    REGEX "^Name\\[ja\\]=")
string(REGEX REPLACE "^Name\\[ja\\]=" "" KOTONAMI_DISPLAY_NAME "${KOTONAMI_DISPLAY_NAME}")
set(KOTONAMI_SETUP ${PROJECT_BINARY_DIR}/${zip_name}-setup.exe)
set(KOTONAMI_SETUP_FILES ${PROJECT_BINARY_DIR}/installers/setup-files.nsh)
set(msi ${PROJECT_BINARY_DIR}/${zip_name}.msi)
file(RELATIVE_PATH KOTONAMI_MSI_ICON ${PROJECT_BINARY_DIR} ${KOTONAMI_ICO})
# The package's codes: one for every version of it, one for each
# version, and one for each of its parts, the same in every build.
set(guids 6f4c1f2e-8a55-4b8e-9d0e-3c1b5a7e2d90)
set(KOTONAMI_MSI_UPGRADE 0F1E5B7A-4C2D-4E8B-A3B9-6D2C8E1F7A40)
string(UUID KOTONAMI_MSI_PRODUCT NAMESPACE ${guids} NAME "product ${PROJECT_VERSION}" TYPE SHA1 UPPER)
string(UUID KOTONAMI_MSI_SHORTCUT NAMESPACE ${guids} NAME "component shortcut" TYPE SHA1 UPPER)
# What the package runs before it changes anything: built without the
# compiler's runtime DLLs, since Windows runs it from a copy of its own.
add_library(installer-checks MODULE ${CMAKE_CURRENT_LIST_DIR}/installer-checks.cpp)
target_link_libraries(installer-checks PRIVATE msi)
target_link_options(installer-checks PRIVATE -static -s)
set_target_properties(installer-checks PROPERTIES PREFIX "")
file(RELATIVE_PATH KOTONAMI_MSI_CHECKS ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/installer-checks.dll)
configure_file(${CMAKE_CURRENT_LIST_DIR}/setup.nsi.in setup.nsi @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kotonami.wxs.in kotonami.wxs @ONLY)
add_custom_target(windows-installers ALL
    COMMAND ${CMAKE_COMMAND} -DAPP=${PROJECT_BINARY_DIR}/${zip_name}
            -DWORK=${PROJECT_BINARY_DIR}/installers
            -DNSI=${CMAKE_CURRENT_BINARY_DIR}/setup.nsi -DWXS=${CMAKE_CURRENT_BINARY_DIR}/kotonami.wxs
            -DSETUP=${KOTONAMI_SETUP} -DMSI=${msi} -DGUIDS=${guids}
            -DMAKENSIS=${MAKENSIS} -DWIXL=${WIXL} -DMSIBUILD=${MSIBUILD} -DMSIINFO=${MSIINFO}
            -DFAKETIME=${FAKETIME} -DEPOCH_FILE=${PROJECT_BINARY_DIR}/source-date-epoch
            -P ${CMAKE_CURRENT_LIST_DIR}/installers.cmake
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/setup.nsi ${CMAKE_CURRENT_BINARY_DIR}/kotonami.wxs
            ${CMAKE_CURRENT_LIST_DIR}/installers.cmake
    BYPRODUCTS ${KOTONAMI_SETUP} ${msi}
    COMMENT "Making ${zip_name}-setup.exe and ${zip_name}.msi"
    VERBATIM)
add_dependencies(windows-installers windows-zip installer-checks)
