# SPDX-FileCopyrightText: 2027 The OrvQt developers
# SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

# After Doxygen: its warnings log is empty, and the HTML and the Qt help file are there.
if(EXISTS ${DOCS_DIR}/warnings.log)
    file(READ ${DOCS_DIR}/warnings.log warnings)
    if(NOT warnings STREQUAL "")
        message(FATAL_ERROR "The API reference has warnings (${DOCS_DIR}/warnings.log):\n${warnings}")
    endif()
endif()
foreach(file html/index.html orvqt.qch)
    if(NOT EXISTS ${DOCS_DIR}/${file})
        message(FATAL_ERROR "The API reference lacks ${DOCS_DIR}/${file}")
    endif()
endforeach()
