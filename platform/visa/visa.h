// VISA instrument I/O: the standard's types, constants and operations (the subset this program uses).
#pragma once

#include <cstdint>

typedef uint32_t ViUInt32;
typedef int32_t ViInt32;
typedef uint16_t ViUInt16;
typedef int16_t ViInt16;
typedef uint8_t ViUInt8;
typedef char ViChar;
typedef unsigned char ViByte;
// A 16-bit integer, not a C++ bool: a variable whose address goes to viGetAttribute for a boolean
// attribute needs this type, or the sizes disagree.
typedef ViUInt16 ViBoolean;
// The sign sorts the outcome: negative is an error, zero plain success, positive a success with
// something to add. A test for failure is therefore status < 0, not status != VI_SUCCESS.
typedef ViInt32 ViStatus;
typedef ViUInt32 ViObject;
// Sessions, find lists and plain objects are one integer type underneath, so the compiler does not
// notice when one is passed for another.
typedef ViObject ViSession;
typedef ViUInt32 ViAttr;
typedef ViUInt32 ViAccessMode;
typedef ViObject ViFindList;
typedef uint64_t ViAttrState;
typedef ViChar* ViString;
typedef const ViChar* ViConstString;
typedef ViString ViRsrc;
typedef ViConstString ViConstRsrc;
typedef ViChar* ViPChar;
typedef ViByte* ViBuf;
typedef const ViByte* ViConstBuf;
typedef ViByte* ViPBuf;
typedef ViUInt32* ViPUInt32;
typedef ViInt32* ViPInt32;
typedef ViUInt16* ViPUInt16;
typedef ViSession* ViPSession;
typedef ViFindList* ViPFindList;
typedef void* ViAddr;

#define VI_NULL 0
#define VI_TRUE 1
#define VI_FALSE 0
// The desc arguments of viFindRsrc and viFindNext carry no length, so the caller's array must have
// room for this many characters, terminator included.
#define VI_FIND_BUFLEN 256

// Access modes.
#define VI_NO_LOCK 0
#define VI_EXCLUSIVE_LOCK 1
#define VI_SHARED_LOCK 2
#define VI_LOAD_CONFIG 4

// Timeouts (ms).
#define VI_TMO_IMMEDIATE 0L
#define VI_TMO_INFINITE 0xFFFFFFFFUL

// Buffer masks (viSetBuf, viFlush) and buffer operation modes.
#define VI_READ_BUF 1
#define VI_WRITE_BUF 2
#define VI_READ_BUF_DISCARD 4
#define VI_WRITE_BUF_DISCARD 8
#define VI_IO_IN_BUF 16
#define VI_IO_OUT_BUF 32
#define VI_IO_IN_BUF_DISCARD 64
#define VI_IO_OUT_BUF_DISCARD 128
// The modes are plain values, not bits, and share numbers with the masks above: VI_FLUSH_DISABLE
// is 3, and so is VI_READ_BUF | VI_WRITE_BUF. Modes go to the two OPER_MODE attributes, masks to
// viSetBuf and viFlush.
#define VI_FLUSH_ON_ACCESS 1
#define VI_FLUSH_WHEN_FULL 2
#define VI_FLUSH_DISABLE 3

// Interface types.
#define VI_INTF_TCPIP 6
#define VI_INTF_USB 7

// Attributes.
#define VI_ATTR_RSRC_NAME 0xBFFF0002UL
#define VI_ATTR_RSRC_LOCK_STATE 0x3FFF0004UL
#define VI_ATTR_SEND_END_EN 0x3FFF0016UL
#define VI_ATTR_TERMCHAR 0x3FFF0018UL
#define VI_ATTR_TMO_VALUE 0x3FFF001AUL
#define VI_ATTR_RD_BUF_OPER_MODE 0x3FFF002AUL
#define VI_ATTR_RD_BUF_SIZE 0x3FFF002BUL
#define VI_ATTR_WR_BUF_OPER_MODE 0x3FFF002DUL
#define VI_ATTR_WR_BUF_SIZE 0x3FFF002EUL
#define VI_ATTR_SUPPRESS_END_EN 0x3FFF0036UL
#define VI_ATTR_TERMCHAR_EN 0x3FFF0038UL
#define VI_ATTR_MANF_ID 0x3FFF00D9UL
#define VI_ATTR_MODEL_CODE 0x3FFF00DFUL
#define VI_ATTR_INTF_TYPE 0x3FFF0171UL
#define VI_ATTR_INTF_NUM 0x3FFF0176UL
#define VI_ATTR_TCPIP_PORT 0x3FFF0197UL

// Completion and warning codes.
#define VI_SUCCESS 0L
#define VI_SUCCESS_TERM_CHAR 0x3FFF0005L
// The read filled the requested count before the message ended; a caller that wants the rest reads
// again.
#define VI_SUCCESS_MAX_CNT 0x3FFF0006L
#define VI_WARN_NSUP_ATTR_STATE 0x3FFF0084L
#define VI_WARN_NSUP_BUF 0x3FFF0088L

// Error codes (negative as ViStatus).
#define VI_STATUS_ERR(x) static_cast<ViStatus>(static_cast<ViUInt32>(x))
// The macro narrows to 32 bits first and then turns signed, so 0xBFFF0000 becomes -1073807360.
// Compare a ViStatus with these names, not with the bare UL number: where long has 64 bits, the
// negative status is sign-extended and the two differ.
#define VI_ERROR_SYSTEM_ERROR VI_STATUS_ERR(0xBFFF0000UL)
#define VI_ERROR_INV_OBJECT VI_STATUS_ERR(0xBFFF000EUL)
// The same value under a second name, so one switch cannot have a case for both.
#define VI_ERROR_INV_SESSION VI_ERROR_INV_OBJECT
#define VI_ERROR_RSRC_LOCKED VI_STATUS_ERR(0xBFFF000FUL)
#define VI_ERROR_INV_EXPR VI_STATUS_ERR(0xBFFF0010UL)
#define VI_ERROR_RSRC_NFOUND VI_STATUS_ERR(0xBFFF0011UL)
#define VI_ERROR_INV_RSRC_NAME VI_STATUS_ERR(0xBFFF0012UL)
#define VI_ERROR_INV_ACC_MODE VI_STATUS_ERR(0xBFFF0013UL)
#define VI_ERROR_TMO VI_STATUS_ERR(0xBFFF0015UL)
#define VI_ERROR_CLOSING_FAILED VI_STATUS_ERR(0xBFFF0016UL)
#define VI_ERROR_NSUP_ATTR VI_STATUS_ERR(0xBFFF001DUL)
#define VI_ERROR_NSUP_ATTR_STATE VI_STATUS_ERR(0xBFFF001EUL)
#define VI_ERROR_ATTR_READONLY VI_STATUS_ERR(0xBFFF001FUL)
#define VI_ERROR_ALLOC VI_STATUS_ERR(0xBFFF003CUL)
#define VI_ERROR_INV_MASK VI_STATUS_ERR(0xBFFF003DUL)
#define VI_ERROR_IO VI_STATUS_ERR(0xBFFF003EUL)
#define VI_ERROR_NSUP_OPER VI_STATUS_ERR(0xBFFF0067UL)
#define VI_ERROR_USER_BUF VI_STATUS_ERR(0xBFFF0071UL)
#define VI_ERROR_RSRC_BUSY VI_STATUS_ERR(0xBFFF0072UL)
#define VI_ERROR_LIBRARY_NFOUND VI_STATUS_ERR(0xBFFF009EUL)
#define VI_ERROR_CONN_LOST VI_STATUS_ERR(0xBFFF00A6UL)

ViStatus viOpenDefaultRM(ViPSession vi);
// Gives the first match in desc and the number of matches in retcnt; viFindNext gives the others.
// The find list is an object of its own, released with viClose.
ViStatus viFindRsrc(ViSession sesn, ViConstString expr, ViPFindList findList, ViPUInt32 retcnt, ViChar desc[]);
ViStatus viFindNext(ViFindList findList, ViChar desc[]);
ViStatus viOpen(ViSession sesn, ViConstRsrc name, ViAccessMode mode, ViUInt32 timeout, ViPSession vi);
ViStatus viClose(ViObject vi);
ViStatus viSetAttribute(ViObject vi, ViAttr attrName, ViAttrState attrValue);
ViStatus viGetAttribute(ViObject vi, ViAttr attrName, void* attrValue);
ViStatus viSetBuf(ViSession vi, ViUInt16 mask, ViUInt32 size);
ViStatus viFlush(ViSession vi, ViUInt16 mask);
ViStatus viWrite(ViSession vi, ViConstBuf buf, ViUInt32 cnt, ViPUInt32 retCnt);
ViStatus viRead(ViSession vi, ViPBuf buf, ViUInt32 cnt, ViPUInt32 retCnt);
ViStatus viClear(ViSession vi);
