XPID 0 // Test
*2,Two
*5,Five
*700,0-All Files
END
