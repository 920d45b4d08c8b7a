# The Windows packages as a person gets them: built by their one target, then the zip's
# files and the installer's tables read back. The zip holds the five programs and the
# read-me in one folder; the installer puts the same files in a folder of their own under
# Program Files, has a Start menu entry that starts the main menu in that folder, and an
# upgrade code that makes a later version replace this one.
# Arguments: -DBUILD=<the Windows build folder> -DMSIINFO=<msiinfo> -DVERSION=<x.y.z>
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target dazido_windows_packages
  RESULT_VARIABLE built OUTPUT_QUIET)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the packages were not built")
endif()
set(name dazido-${VERSION}-windows-x64)
set(zip ${BUILD}/packages/${name}.zip)
set(msi ${BUILD}/packages/${name}.msi)

function(expect_in text what)
  string(FIND "${text}" "${what}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing: ${what}\nin:\n${text}")
  endif()
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zip} OUTPUT_VARIABLE listing RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "no zip at ${zip}")
endif()
string(REPLACE "\n" ";" files "${listing}")
list(FILTER files EXCLUDE REGEX "/$|^$")
list(SORT files)
set(want ${name}/D5.EXE ${name}/D6.EXE ${name}/D7.EXE ${name}/D8.EXE ${name}/DAZIDO.EXE ${name}/README.txt)
if(NOT files STREQUAL want)
  message(FATAL_ERROR "the zip holds ${files}, not ${want}")
endif()

foreach(table File Directory Shortcut Upgrade Property)
  execute_process(COMMAND ${MSIINFO} export ${msi} ${table} OUTPUT_VARIABLE ${table} RESULT_VARIABLE r)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "the installer has no ${table} table")
  endif()
endforeach()
foreach(exe DAZIDO.EXE D5.EXE D6.EXE D7.EXE D8.EXE)
  expect_in("${File}" "\tPrograms\t${exe}\t")
endforeach()
expect_in("${File}" "\tPrograms\tREADME.txt\t")
# The programs' folder, DAZIDO, under Program Files (64-bit).
expect_in("${Directory}" "INSTALLDIR\tProgramFiles64Folder\tDAZIDO")
# The Start menu entry: the main menu, started in the programs' folder.
expect_in("${Shortcut}" "GuideShortcut\tProgramMenuFolder\tDAZIDO drink guide\tStartMenuEntry\t[INSTALLDIR]DAZIDO.EXE\t")
expect_in("${Shortcut}" "\tINSTALLDIR\t")
# A later version replaces an earlier one; an earlier one never a later.
expect_in("${Upgrade}" "{5B0C7A7E-2D3B-4C61-9E0F-6A7D2C1B8E43}\t\t${VERSION}\t\t1\t\tWIX_UPGRADE_DETECTED")
expect_in("${Upgrade}" "{5B0C7A7E-2D3B-4C61-9E0F-6A7D2C1B8E43}\t${VERSION}\t\t\t2\t\tWIX_DOWNGRADE_DETECTED")
expect_in("${Property}" "UpgradeCode\t{5B0C7A7E-2D3B-4C61-9E0F-6A7D2C1B8E43}")
expect_in("${Property}" "ProductVersion\t${VERSION}")
