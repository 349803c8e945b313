# movira_add_version_note(<target> <major> <minor> <release> <build>)
# Placeholder: replaced by the version-record work.
function(movira_add_version_note target major minor release build)
endfunction()
