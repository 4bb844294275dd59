/* The sewing machine on USB: finding and choosing machines, sending, receiving, listing, renaming and deleting
   machine files, and reading the machine's state. Names are Latin-1 strings of at most 259 characters; blocks
   that the library hands out are freed with FreeData. Windows are the caller's QWidget pointers, or null. */
#ifndef CORVANTIA_KAVO_USB_A_H
#define CORVANTIA_KAVO_USB_A_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One machine file. name holds a machine path, a PC path or a machine file name, as each function says; a slot
   above 0 addresses the design in that numbered slot. In the list given to SendData the name area carries the
   file name, the length of its JEF image and the image itself. */
typedef struct MachineFileEntry {
    uint32_t recordLength;
    int32_t slot;
    union {
        char name[268];
        struct {
            char fileName[260];
            uint32_t imageLength;
            const uint8_t* image;
        };
    };
} MachineFileEntry;

/* One machine found on the bus. */
typedef struct MachineConnectionEntry {
    char linkName[260];
    int32_t id;
    char machineName[260];
} MachineConnectionEntry;

/* Connection and machine selection. */
int IsConnectTQ4(void);
int SearchConnectMachine(MachineConnectionEntry* machines, int count, void* window);
int SetCurrentDeviceLinkName(const char* linkName);
int GetCurrentDeviceLinkName(char* linkName);
int SetMachine(int id);
/* The window gets an event of type MachineDeviceChangeEventType() when machines arrive or go. */
void* RegisterMachineDeviceNotification(void* window);
void UnregisterMachineDeviceNotification(void* notification);
int MachineDeviceChangeEventType(void);
int CommunicationLock(void);
void CommunicationUnlock(void);

/* Transfers under a progress dialog; each answers the number of files done before the dialog closed. */
int SendData(const MachineFileEntry* files, int count, int memory, const char* machineFolder, void* window);
int SendMachineFiles(const MachineFileEntry* files, int count, int memory, const char* machineFolder, void* window);
int ReceiveMachineFiles(const MachineFileEntry* files, int count, int memory, const char* pcFolder, void* window);
int DeleteMachineFiles(const MachineFileEntry* files, int count, int memory, void* window);
int GetMachineFileList(int memory, const char* machineFolder, uint8_t** listing, void* window);
int RenameFile(int memory, MachineFileEntry* file, void* window);
void SearchUSBDriver(void* window);

/* Silent file operations on the current machine. cancel, where taken, is a cancel event from CreateCancelEvent. */
int SelectMachineFile(const char* machinePath, int memory, void* window);
int GetMachineCurrentFileList(int memory, uint8_t** listing, void* window);
int GetMachineEmbData(int memory, const char* machinePath, uint8_t** data, void* window);
int GetFolderInfo(int memory, const char* machineFolder, uint8_t** listing, void* window, void* cancel);
int DirectUpload(int memory, const char* machinePath, int* length, uint8_t** data, void* window, void* cancel);
void FreeData(uint8_t** block);
void* CreateCancelEvent(void);
void SignalCancelEvent(void* cancel);
void DestroyCancelEvent(void* cancel);

/* The designs of the machine chosen with SetMachine, in its built-in memory. */
int GetMachineName(char* name);
int GetDesignList(void);
int GetFirstDesignIndex(void);
int GetLastDesignIndex(void);
int GetNextDesignIndex(void);
int GetPrevDesignIndex(void);
int GetDesignName(int number, char* name);
int GetDesignData(int number, uint8_t* buffer, int size);

/* The state of the machine chosen with SetMachine. */
int GetSewingState(int* values);
int CheckReadyToSew(void);
int CheckDataChanged(void);
int GetReadyFileName(char* name);
int GetReadyFileData(uint8_t* buffer, int size);

#ifdef __cplusplus
}
#endif

#endif
