# The sizes of the window's pictures and of the program's icons, decided here
# once. Both builds make every picture at the size set here, and the code
# reads the same numbers from PictureSizes.h, made from them.
include(${CMAKE_CURRENT_LIST_DIR}/PictureFit.cmake)
set(TOLVEX_PICTURES ${CMAKE_CURRENT_LIST_DIR}/../pictures)
# Their sizes are read from the pictures themselves: a new picture is measured again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${TOLVEX_PICTURES}/Image2.png ${TOLVEX_PICTURES}/Image4.svg)

# The boxes the pictures are fitted into, in pixels at 96 pixels per inch.
# The logo's box is its control. The emblem's is a square as wide as its
# control, which fills the picture band's height within the panel's frame
# (62 pixels): the square emblem, 61 pixels high, stands at the top of its
# control with one row of the panel below it.
set(TOLVEX_LOGO_BOX_WIDTH 56)
set(TOLVEX_LOGO_BOX_HEIGHT 56)
set(TOLVEX_EMBLEM_BOX_WIDTH 61)
set(TOLVEX_EMBLEM_BOX_HEIGHT 61)

# The logo as shown: the PNG (its size read from its header) fitted into its box.
file(READ ${TOLVEX_PICTURES}/Image2.png png_size OFFSET 16 LIMIT 8 HEX)
string(SUBSTRING "${png_size}" 0 8 TOLVEX_LOGO_NATURAL_WIDTH)
string(SUBSTRING "${png_size}" 8 8 TOLVEX_LOGO_NATURAL_HEIGHT)
math(EXPR TOLVEX_LOGO_NATURAL_WIDTH "0x${TOLVEX_LOGO_NATURAL_WIDTH}")
math(EXPR TOLVEX_LOGO_NATURAL_HEIGHT "0x${TOLVEX_LOGO_NATURAL_HEIGHT}")
tolvex_fit_picture(${TOLVEX_LOGO_NATURAL_WIDTH} ${TOLVEX_LOGO_NATURAL_HEIGHT}
                   ${TOLVEX_LOGO_BOX_WIDTH} ${TOLVEX_LOGO_BOX_HEIGHT}
                   TOLVEX_LOGO_WIDTH TOLVEX_LOGO_HEIGHT)

# The emblem as shown: the SVG's view box fitted into its box.
file(READ ${TOLVEX_PICTURES}/Image4.svg svg)
if(NOT svg MATCHES "viewBox=\"[-0-9.]+ [-0-9.]+ ([0-9]+) ([0-9]+)\"")
    message(FATAL_ERROR "Image4.svg has no view box of whole numbers")
endif()
tolvex_fit_picture(${CMAKE_MATCH_1} ${CMAKE_MATCH_2}
                   ${TOLVEX_EMBLEM_BOX_WIDTH} ${TOLVEX_EMBLEM_BOX_HEIGHT}
                   TOLVEX_EMBLEM_WIDTH TOLVEX_EMBLEM_HEIGHT)

# The program's icons: the logo without its transparent border, centred on a
# transparent square with a margin of a sixteenth of the square's side (rounded
# down) on each side. Linux takes the hicolor theme's sizes up to 64, the
# logo's own height being 58: larger ones would only be blurred enlargements.
# Windows takes the sizes its shell asks for; 256, which Explorer scales down
# for its larger views, is an enlargement, as Windows would otherwise make
# from the 48. packaging/make-icons.sh reads these two lines as they stand.
set(TOLVEX_ICON_MARGIN_DIVISOR 16)
set(TOLVEX_HICOLOR_ICON_SIZES 16 22 24 32 48 64)
set(TOLVEX_WINDOWS_ICON_SIZES 16 20 24 32 48 256)
