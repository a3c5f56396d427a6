# Installs the schedule's files (run by `cmake --install`, with the prefix
# chosen then): the units and the autostart entry name the installed program
# by its full path, so the /usr/bin of the sources becomes the prefix's own.
# Where the files go follows the prefix: /usr and /usr/local are the system's,
# whose user units systemd reads from <prefix>/lib/systemd/user and whose
# autostart entries desktops read from /etc/xdg/autostart (the only place for
# every user); any other prefix, ~/.local above all, is one user's, whose
# units systemd reads from <prefix>/share/systemd/user (~/.local/share is
# $XDG_DATA_HOME) and whose autostart entries live in ~/.config/autostart.
# Set before it runs: TOLVEX_SOURCE_DIR, TOLVEX_BINDIR, TOLVEX_LIBEXECDIR,
# TOLVEX_STAGE_DIR (in the
# build tree, where the rewritten files are made).
set(bindir "${TOLVEX_BINDIR}")
if(NOT IS_ABSOLUTE "${bindir}")
    set(bindir "${CMAKE_INSTALL_PREFIX}/${bindir}")
endif()
set(helpers "${TOLVEX_LIBEXECDIR}/tolvex-send-data")
if(NOT IS_ABSOLUTE "${helpers}")
    set(helpers "${CMAKE_INSTALL_PREFIX}/${helpers}")
endif()
if(CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/?$")
    set(units_dir "${CMAKE_INSTALL_PREFIX}/lib/systemd/user")
    set(autostart_dir /etc/xdg/autostart)
else()
    set(units_dir "${CMAKE_INSTALL_PREFIX}/share/systemd/user")
    if(DEFINED ENV{XDG_CONFIG_HOME})
        set(autostart_dir "$ENV{XDG_CONFIG_HOME}/autostart")
    else()
        set(autostart_dir "$ENV{HOME}/.config/autostart")
    endif()
endif()

set(staged "${TOLVEX_STAGE_DIR}")
file(MAKE_DIRECTORY "${staged}")
function(tolvex_install_prefixed name destination)
    file(READ "${TOLVEX_SOURCE_DIR}/${name}" text)
    string(REPLACE "/usr/bin/tolvex-send-data" "${bindir}/tolvex-send-data" text "${text}")
    string(REPLACE "/usr/libexec/tolvex-send-data" "${helpers}" text "${text}")
    get_filename_component(base "${name}" NAME)
    file(WRITE "${staged}/${base}" "${text}")
    file(INSTALL "${staged}/${base}" DESTINATION "${destination}"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()
tolvex_install_prefixed(systemd/tolvex-send-data.service "${units_dir}")
tolvex_install_prefixed(systemd/tolvex-send-data.timer "${units_dir}")
tolvex_install_prefixed(systemd/tolvex-send-data-autostart.desktop "${autostart_dir}")
# The steps the entry and the service run.
file(INSTALL "${TOLVEX_SOURCE_DIR}/systemd/log-in" "${TOLVEX_SOURCE_DIR}/systemd/display-present"
     DESTINATION "${helpers}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                      WORLD_READ WORLD_EXECUTE)
