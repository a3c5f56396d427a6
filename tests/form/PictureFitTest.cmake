# How a picture is fitted into its box (app/form/PictureFit.cmake), case by
# case: run with cmake -P.
include(${CMAKE_CURRENT_LIST_DIR}/../../app/form/PictureFit.cmake)

set(failures 0)
# picture width, height; box width, height; the size expected
foreach(case
        "50 58 56 56 48 56"      # the logo: by its height, 48.27 rounded down
        "512 512 61 61 61 61"    # the emblem: square into square
        "512 512 61 62 61 61"    # square into a taller box: by its width
        "100 50 56 56 56 28"     # wide: by its width
        "58 50 56 56 56 48"      # wide, rounded down: 48.27
        "56 56 56 56 56 56"      # already the box's size
        "25 29 56 56 48 56"      # enlarged as well as reduced
        "3 1 10 10 10 3")        # 3.33 rounded down
    separate_arguments(values UNIX_COMMAND "${case}")
    list(GET values 0 width)
    list(GET values 1 height)
    list(GET values 2 box_width)
    list(GET values 3 box_height)
    list(GET values 4 expected_width)
    list(GET values 5 expected_height)
    tolvex_fit_picture(${width} ${height} ${box_width} ${box_height} fitted_width fitted_height)
    if(NOT fitted_width EQUAL expected_width OR NOT fitted_height EQUAL expected_height)
        message(SEND_ERROR "${width}x${height} into ${box_width}x${box_height}: "
                           "${fitted_width}x${fitted_height}, expected "
                           "${expected_width}x${expected_height}")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} fits wrong")
endif()
message(STATUS "every picture fitted as expected")
