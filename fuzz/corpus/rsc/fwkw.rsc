// The framework's own resources: block 0. Strings of the core and the window layer; the parts
// that need further strings, images and dialog descriptions add them here.
XPID 0 // Framework Resources

// Buttons and file dialogs.
*413,Return
*430,0-All Files
*467,Continue

END
