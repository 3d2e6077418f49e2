// The demo package's wizard strings (block 0, ids 300 to 387).
XPID 0 // Qolm Demo
*301,Qolm Demo 1.0 - a small example package for the Qolm installer.
MLTEXT 302
Welcome to Qolm Demo Setup

This wizard installs Qolm Demo 1.0 on your computer: a small program, its user's guide and some example files.

Click Next to continue, or Cancel to leave Setup without installing anything.
*
*304,Install
*305,Cancel
*306,Next
*307,Close
*311,Example files
*312,Desktop shortcut
*320,This package is protected by an install password.
*321,Password:
MLTEXT 331
Licence agreement

Read the agreement below; click "I agree" to accept it.
*
*332,I agree
*333,I do not agree
*350,Choose the parts to install, then click Install.
MLTEXT 360
Installing Qolm Demo

Please wait while the files are copied.
*
*363,The install package holds no install commands.
*366,The password is not correct. Passwords are case-sensitive; please try again.
*369,Setup stopped here. Files installed before this point were left in place.
MLTEXT 370
Setup is complete

Qolm Demo 1.0 has been installed in your home folder. Click Close to leave Setup.
*
*373,Setup was cancelled before Qolm Demo was completely installed.
*380,The install script ended without its end command.
*381,The install script holds a command that this Setup does not know: 
*387,/QolmDemo
END
