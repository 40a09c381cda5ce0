# Makes the active language file of a home folder from its English file when it has none: the
# language of users who have not chosen one.
if(NOT EXISTS ${HOME}/varelo.itl)
  file(COPY_FILE ${HOME}/varelo-eng.itl ${HOME}/varelo.itl)
endif()
