# The framework as a CMake package: find_package(Orsel CONFIG) gives Orsel::Orsel (everything) and
# its parts Orsel::Core, Orsel::Ads, Orsel::Analytics, Orsel::Services, Orsel::UI, with the engine
# layer (Orsel::Engine) and the SDK stand-ins (Orsel::Sdk) they stand on. Headers keep the tree's
# layout under include/orsel, so code includes "framework/core/MessageManager.h" as in this tree.
include(CMakePackageConfigHelpers)

set(_orsel_targets engine sdk orsel_core orsel)
# Installed beside other libraries, the engine and the stand-ins carry the framework's name.
set_target_properties(engine PROPERTIES EXPORT_NAME Engine OUTPUT_NAME orsel_engine)
set_target_properties(sdk PROPERTIES EXPORT_NAME Sdk OUTPUT_NAME orsel_sdk)
set_target_properties(orsel_core PROPERTIES EXPORT_NAME Core)
set_target_properties(orsel PROPERTIES EXPORT_NAME Orsel)
foreach(_part ads analytics services ui)
  if(TARGET orsel_${_part})
    list(APPEND _orsel_targets orsel_${_part})
  endif()
endforeach()
foreach(_pair "orsel_ads;Ads" "orsel_analytics;Analytics" "orsel_services;Services" "orsel_ui;UI")
  list(GET _pair 0 _target)
  list(GET _pair 1 _name)
  if(TARGET ${_target})
    set_target_properties(${_target} PROPERTIES EXPORT_NAME ${_name})
  endif()
endforeach()

install(TARGETS ${_orsel_targets} EXPORT OrselTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orsel)
foreach(_dir engine sdk framework)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/${_dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orsel/${_dir}
    COMPONENT Development FILES_MATCHING PATTERN "*.h" PATTERN "render" EXCLUDE)
endforeach()

set(_config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Orsel)
install(EXPORT OrselTargets NAMESPACE Orsel:: DESTINATION ${_config_dir} COMPONENT Development)
configure_package_config_file(OrselConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/OrselConfig.cmake
  INSTALL_DESTINATION ${_config_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/OrselConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/OrselConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/OrselConfigVersion.cmake
  DESTINATION ${_config_dir} COMPONENT Development)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE THIRD-PARTY.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/liborsel-dev
  COMPONENT Development)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/liborsel-dev RENAME copyright
  COMPONENT Development)
