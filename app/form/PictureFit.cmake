# How a picture is fitted into a box: scaled with its proportions kept, as
# large as the box allows, the scaled side rounded down. Qt's
# QSize::scaled(box, Qt::KeepAspectRatio) rounds the same way, so a picture
# made at this size is the one a Qt window would show.
#   tolvex_fit_picture(WIDTH HEIGHT BOX_WIDTH BOX_HEIGHT OUT_WIDTH OUT_HEIGHT)
function(tolvex_fit_picture width height box_width box_height out_width out_height)
    # Scaled to the box's height, the picture is this wide.
    math(EXPR by_height "${box_height} * ${width} / ${height}")
    if(by_height LESS_EQUAL box_width)
        set(${out_width} ${by_height} PARENT_SCOPE)
        set(${out_height} ${box_height} PARENT_SCOPE)
    else()
        math(EXPR by_width "${box_width} * ${height} / ${width}")
        set(${out_width} ${box_width} PARENT_SCOPE)
        set(${out_height} ${by_width} PARENT_SCOPE)
    endif()
endfunction()
