# The coastlines and borders of the map overlay: Natural Earth at 1:50m
# (public domain) as npm's world-atlas package ships it in TopoJSON, fetched
# once per build folder and checked against the package's published digest.
set(world_atlas_version 2.0.2)
set(world_atlas_sha512 2177d5d2ac25297a5c933d458705d5c0a46388884e9d6b6d3ac926e42b7132c8e013f317018447589aa05cea4cf0891c3c1a179f24d4e651477186b90a11b42d)
set(world_atlas_dir ${CMAKE_BINARY_DIR}/share/tolma/world-atlas)
set(world_atlas_map ${world_atlas_dir}/countries-50m.json)
set(world_atlas_deps ${CMAKE_BINARY_DIR}/_deps)
set(world_atlas_tarball ${world_atlas_deps}/world-atlas-${world_atlas_version}.tgz)

if(NOT EXISTS ${world_atlas_map})
  if(NOT EXISTS ${world_atlas_tarball})
    find_program(NPM_PROGRAM npm)
    if(NPM_PROGRAM)
      file(MAKE_DIRECTORY ${world_atlas_deps})
      execute_process(COMMAND ${NPM_PROGRAM} pack world-atlas@${world_atlas_version} --silent
          WORKING_DIRECTORY ${world_atlas_deps} OUTPUT_QUIET ERROR_QUIET TIMEOUT 300)
    endif()
  endif()
  if(EXISTS ${world_atlas_tarball})
    file(SHA512 ${world_atlas_tarball} digest)
    if(digest STREQUAL world_atlas_sha512)
      file(ARCHIVE_EXTRACT INPUT ${world_atlas_tarball} DESTINATION ${world_atlas_deps}/world-atlas
          PATTERNS package/countries-50m.json package/LICENSE)
      file(COPY ${world_atlas_deps}/world-atlas/package/countries-50m.json
          ${world_atlas_deps}/world-atlas/package/LICENSE DESTINATION ${world_atlas_dir})
    else()
      file(REMOVE ${world_atlas_tarball})
      message(WARNING "world-atlas ${world_atlas_version} does not match its published digest")
    endif()
  endif()
  if(NOT EXISTS ${world_atlas_map})
    message(WARNING "The map data (npm's world-atlas ${world_atlas_version}) could not be "
        "fetched: map overlays will have no coastlines. Install npm and configure again, or "
        "point TOLMA_MAP_DATA at a countries TopoJSON file.")
  endif()
endif()

if(EXISTS ${world_atlas_map})
  install(FILES ${world_atlas_map} ${world_atlas_dir}/LICENSE
      DESTINATION ${CMAKE_INSTALL_DATADIR}/tolma/world-atlas)
endif()
