// The framework's own resources: block 0. Strings of the core and the window layer; the parts
// that need further strings, images and dialog descriptions add them here.
XPID 0 // Framework Resources

// Buttons and file dialogs.
*413,Return
// The file-name dialog's action button and title by purpose: open, create, save as, rename.
*416,Open
*417,Create
*418,Save
*419,Rename 
*420,Open File
*421,Create New File
*422,Save File As
*423,Rename File
*430,0-All Files
*467,Continue

// Corner masks of rounded frames and trims, drawn at build time by tools/mkmasks (which
// documents their shapes): round with radius 2N, small round with radius N, frame only, and
// round at the top only.
IMAGE 50,"round0w.png"
IMAGE 51,"round1w.png"
IMAGE 52,"round2w.png"
IMAGE 53,"round3w.png"
IMAGE 54,"round4w.png"
IMAGE 55,"round5w.png"
IMAGE 56,"round6w.png"
IMAGE 60,"round0ws.png"
IMAGE 61,"round1ws.png"
IMAGE 62,"round2ws.png"
IMAGE 63,"round3ws.png"
IMAGE 64,"round4ws.png"
IMAGE 68,"round1wt.png"
IMAGE 70,"hround0w.png"
IMAGE 71,"hround1w.png"
IMAGE 72,"hround2w.png"
IMAGE 73,"hround3w.png"
IMAGE 74,"hround4w.png"
IMAGE 75,"hround5w.png"
IMAGE 76,"hround6w.png"

// Indicators of check boxes and radio buttons (off, on), scroll arrows and the close box of
// dialogs and title bars ("close.bmp", below), drawn at build time by tools/mkctlimg.
IMAGE 8,"chkno.bmp"
IMAGE 9,"chkyes.bmp"
IMAGE 10,"rbtnno.bmp"
IMAGE 11,"rbtnyes.bmp"
IMAGE 78,"UpArrow.png"
IMAGE 79,"DownArrow.png"
IMAGE 91,"LeftArrow.png"
IMAGE 92,"RightArrow.png"
IMAGE 1502,"DarkCkNo.png"
IMAGE 1503,"DarkCkYes.png"
IMAGE 1504,"DarkRbNo.png"
IMAGE 1505,"DarkRbYes.png"

// The bidirectional class of every UTF-16 unit, generated from the Unicode data files.
DATA 90,"bidiclass.dat"

// Icons of window frames, title bars, tree rows and list rows (the scroll arrows are above).
IMAGE 2,"close.bmp"
IMAGE 13,"uplevel.png"
IMAGE 28,"nestp.png"
IMAGE 29,"nestm.png"
IMAGE 33,"minimize.bmp"
IMAGE 39,"domax.ico"
IMAGE 40,"dounmax.ico"
// The data grid's edit button: a pencil, 16 x 16.
IMAGE 42,"editicon.png"
IMAGE 44,"markitem.png"

// The alert box's dialogs: with a picture (120) and without (121). The message and the
// picture are filled in when the alert is shown.
MLTEXT 120
DIALOG2,900,500,200,"Alert Message",MODAL
{
IMAGE,500,PARENT,20,54,64,64,0,"",NONE
LABEL2,510,PARENT,120,34,-20,-44,0,"Alert message",WRAP
PUSHBUTTON,598,PARENT,220,-34,60,24,0,"Ok",ENDDLG
}
END
*
MLTEXT 121
DIALOG2,900,340,200,"Alert Message",MODAL
{
LABEL2,510,PARENT,20,34,-20,-44,0,"Alert message",WRAP
PUSHBUTTON,598,PARENT,140,-34,60,24,0,"Ok",ENDDLG
}
END
*

// Icons of the folder list: folders and the kinds of volumes, drawn by tools/mkdirimg.
IMAGE 12,"folder.bmp"
IMAGE 24,"floppy.bmp"
IMAGE 25,"cdrom.bmp"
IMAGE 26,"network.bmp"
IMAGE 27,"disk.bmp"

// The file-name dialog.
MLTEXT 103
DIALOG2,1200,550,376,"Select File",NONMODAL
{
DIRPATH,1230,PARENT,10,35,-10,24,0
DIRLIST,1240,PARENT,10,70,-10,-76,0
LABEL2,-1,PARENT,10,-66,60,24,0,"File name:",NONE
EDIT,1210,PARENT,90,-66,-110,24,0,"test.txt"
LABEL2,-1,PARENT,10,-34,60,24,0,"FileType:",NONE
COMBOBOX,1220,PARENT,90,-34,-110,24,0,220
PUSHBUTTON,1298,PARENT,-100,-66,-10,24,0,"Do This",NONE
PUSHBUTTON,1299,PARENT,-100,-34,-10,24,0,"Cancel",NONE
}
END
*

// Menus: the check marks of circular menu icons (20) and of list rows (46), the centre button of
// a circular menu (21), and the circle's background for the light (34) and dark (67) styles.
IMAGE 20,"checked.ico"
IMAGE 21,"return.ico"
IMAGE 34,"cmenu1.png"
IMAGE 46,"checkeditem.png"
IMAGE 67,"cmenu2.png"

END
