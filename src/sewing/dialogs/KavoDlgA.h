/* The sewing machine's transfer dialogs: sending the design in memory, or designs and files of the computer, and
   receiving and deleting the machine's designs. Names are Latin-1; windows are the caller's QWidget pointers. */
#ifndef CORVANTIA_KAVO_DLG_A_H
#define CORVANTIA_KAVO_DLG_A_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sends one JEF image, split into pieces when it is over the machine's limits. groupMark is a digit from 1 to 9
   (any other byte counts as 1); after OK it holds the next digit when the design was split. Answers 1 after
   Send, 2 otherwise. */
int DirectDownload(const uint8_t* image, int32_t size, const char* designName, uint8_t* groupMark, void* window);
/* Sends the JEF images that lie one after another in images, with sizes ended by a size below 1, as designs
   numbered with the letter groupMark (a to z; any other byte counts as a), which moves on by one after OK. */
int DirectFilesDownload(
    const uint8_t* images, const int32_t* sizes, const char* designName, uint8_t* groupMark, void* window);

/* "Send Designs": design files of a PC folder, starting in designsFolder, go to numbered slots of the machine.
   Answers 2 when the dialog closes. */
int SendFilesDialog(const char* designsFolder, void* window);
/* "Receive and Delete Designs": designs of the machine are copied into a PC folder, starting in designsFolder,
   or deleted on the machine. Answers 2 when the dialog closes. */
int ReceiveFilesDialog(const char* designsFolder, void* window);

#ifdef __cplusplus
}
#endif

#endif
