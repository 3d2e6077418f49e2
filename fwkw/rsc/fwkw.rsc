// The framework's own resources: block 0. Strings of the core and the window layer; the parts
// that need further strings, images and dialog descriptions add them here.
XPID 0 // Framework Resources

// Buttons and file dialogs.
*413,Return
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

// Indicators of check boxes and radio buttons (off, on) and scroll arrows, drawn at build time
// by tools/mkctlimg.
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
IMAGE 44,"markitem.png"

// Menus: the check marks of circular menu icons (20) and of list rows (46), the centre button of
// a circular menu (21), and the circle's background for the light (34) and dark (67) styles.
IMAGE 20,"checked.ico"
IMAGE 21,"return.ico"
IMAGE 34,"cmenu1.png"
IMAGE 46,"checkeditem.png"
IMAGE 67,"cmenu2.png"

END
