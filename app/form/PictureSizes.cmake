# The boxes the window shows its pictures in, in pixels at 96 pixels per inch:
# the logo's box, and the emblem's width (the emblem is square and fills the
# picture band's height within its frame). The build reads them here to make
# the pictures at the size they are shown, and the code from PictureSizes.h,
# made from them.
set(TOLVEX_LOGO_BOX_WIDTH 56)
set(TOLVEX_LOGO_BOX_HEIGHT 56)
set(TOLVEX_EMBLEM_WIDTH 61)
