# Lays out what a Windows user unzips and runs: the program, the Qt
# libraries and plugins it loads, and the compiler's runtime, all stripped,
# the faces it brings with their licences, the other parts' licences, and
# the readme and the program's licence as Notepad reads them; then zips it.
# Run by the windows-zip target with -D settings:
#   PROGRAM  the built kotonami.exe     QT  the Qt for Windows prefix
#   RUNTIME  the compiler's runtime DLLs   STRIP  the strip tool
#   FONTS    the folder of faces        OUT  the folder to lay out
#   LICENSES the folder of the other parts' licences
#   TEXTS    the readme and the licence, as UTF-8 files named NAME.utf8
#   WINDOWS_TEXT  what writes them for Windows
#   ZIP      the zip to write
#   PYTHON, PACK_ZIP  what packs it, the same from the same commit
#   EPOCH_FILE  holds the time of the commit, which its files are dated by
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/platforms ${OUT}/styles)
file(COPY ${PROGRAM} DESTINATION ${OUT})
foreach(library Qt6Core Qt6Gui Qt6Widgets)
    file(COPY ${QT}/bin/${library}.dll DESTINATION ${OUT})
endforeach()
file(COPY ${QT}/plugins/platforms/qwindows.dll DESTINATION ${OUT}/platforms)
file(GLOB styles ${QT}/plugins/styles/*.dll)
if(styles)
    file(COPY ${styles} DESTINATION ${OUT}/styles)
endif()
file(COPY ${RUNTIME} DESTINATION ${OUT})
file(COPY ${FONTS} ${LICENSES} DESTINATION ${OUT})
foreach(text ${TEXTS})
    get_filename_component(name ${text} NAME_WLE)
    execute_process(COMMAND ${PYTHON} ${WINDOWS_TEXT} ${text} ${OUT}/${name} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(GLOB_RECURSE binaries ${OUT}/*.exe ${OUT}/*.dll)
foreach(binary ${binaries})
    execute_process(COMMAND ${STRIP} --strip-unneeded ${binary} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(REMOVE ${ZIP})
execute_process(COMMAND ${PYTHON} ${PACK_ZIP} ${OUT} ${ZIP} ${EPOCH_FILE} COMMAND_ERROR_IS_FATAL ANY)
