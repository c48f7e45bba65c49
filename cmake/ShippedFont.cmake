# The font the game draws its texts in where the system's own Japanese font is missing or off the
# text grid: IPAGothic from Debian's fonts-ipafont-gothic (tools/install-deps.sh art), shipped
# unchanged with its licence beside it, as the licence requires. The licence comes from the
# package's copyright file. Both the Windows release folder and kerimo2's installation ship them.
#
# Include from the top folder. Sets KERIMO_TEXT_FONT (the font file), KERIMO_TEXT_FONT_COPYRIGHT
# (the package's copyright file) and KERIMO_TEXT_FONT_LICENSE (the licence text the build writes,
# with Windows line ends for Notepad), and the target font_license that writes it.
find_file(KERIMO_TEXT_FONT ipag.ttf
    PATHS /usr/share/fonts/opentype/ipafont-gothic /usr/share/fonts/truetype/ipafont-gothic
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(KERIMO_TEXT_FONT_COPYRIGHT copyright PATHS /usr/share/doc/fonts-ipafont-gothic
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT KERIMO_TEXT_FONT OR NOT KERIMO_TEXT_FONT_COPYRIGHT)
    message(FATAL_ERROR "ipag.ttf and its copyright file not found: install fonts-ipafont-gothic "
                        "(tools/install-deps.sh art)")
endif()
set(KERIMO_TEXT_FONT_LICENSE ${CMAKE_BINARY_DIR}/packaging/IPA_Font_License_Agreement_v1.0.txt)
add_custom_command(
    OUTPUT ${KERIMO_TEXT_FONT_LICENSE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/packaging/font_license.py
            ${KERIMO_TEXT_FONT_COPYRIGHT} ${KERIMO_TEXT_FONT_LICENSE}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/font_license.py ${KERIMO_TEXT_FONT_COPYRIGHT}
    COMMENT "The shipped font's licence"
    VERBATIM)
add_custom_target(font_license DEPENDS ${KERIMO_TEXT_FONT_LICENSE})
