cmake_minimum_required(VERSION 3.25)
# Run by the target windows-packages: stages the portable folder, zips it, and makes the
# installer from the same folder.
set(stage ${OUT}/${NAME})
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/platforms ${stage}/styles)

file(COPY ${PROGRAMS} ${RUNTIME_DLLS} DESTINATION ${stage})
file(COPY ${QT}/bin/Qt6Core.dll ${QT}/bin/Qt6Gui.dll ${QT}/bin/Qt6Widgets.dll DESTINATION ${stage})
if(XLSXWRITER)
    file(COPY ${XLSXWRITER}/bin/libxlsxwriter.dll DESTINATION ${stage})
endif()
# Qt looks for its plugins in these folders beside the programs.
file(COPY ${QT}/plugins/platforms/qwindows.dll ${QT}/plugins/platforms/qoffscreen.dll
    DESTINATION ${stage}/platforms)
file(COPY ${QT}/plugins/styles/qwindowsvistastyle.dll DESTINATION ${stage}/styles)
# The compilers leave symbols and debugging data in every program and library, which would
# make most of the download: the copies given out are stripped (the build keeps its own).
file(GLOB_RECURSE binaries ${stage}/*.exe ${stage}/*.dll)
foreach(binary IN LISTS binaries)
    execute_process(COMMAND ${STRIP} --strip-all ${binary} RESULT_VARIABLE stripped)
    if(NOT stripped EQUAL 0)
        message(FATAL_ERROR "${STRIP} could not strip ${binary}")
    endif()
endforeach()
# Double-clicking the window program starts it in its own folder: the lists are found there.
file(GLOB lists ${DATA}/*.pot)
file(COPY ${lists} DESTINATION ${stage})
# Older versions of Notepad show a file with bare line feeds as one long line.
file(READ ${HERE}/README.txt readme)
string(REPLACE "@VERSION@" "${VERSION}" readme "${readme}")
string(REPLACE "\n" "\r\n" readme "${readme}")
file(WRITE ${stage}/README.txt "${readme}")

file(REMOVE ${OUT}/${NAME}.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT}/${NAME}.zip --format=zip ${NAME}
    WORKING_DIRECTORY ${OUT} RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
    message(FATAL_ERROR "The zip could not be made")
endif()
message(STATUS "Made ${OUT}/${NAME}.zip")

if(NOT MAKENSIS)
    message(FATAL_ERROR "makensis is missing: install the package nsis")
endif()
execute_process(COMMAND ${MAKENSIS} -V2 -DVERSION=${VERSION} -DSTAGE=${stage}
        -DOUTFILE=${OUT}/${NAME}-setup.exe ${HERE}/vialwright.nsi
    RESULT_VARIABLE made)
if(NOT made EQUAL 0)
    message(FATAL_ERROR "makensis failed")
endif()
message(STATUS "Made ${OUT}/${NAME}-setup.exe")
