/*
 * Supplies a few Win32 timer and mouse pieces when WM_TIMER is undefined; its functions do no work
 * and just return a value.
 */
#pragma once
// Temporary: the Win32 pieces the layer does not have yet.
#include "platform/win32.h"
#ifndef WM_TIMER
#define WM_TIMER 0x0113
#define WM_MOUSELEAVE 0x02A3
// The cast to short keeps the sign, so 0xFFFF reads as -1.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
#define TME_LEAVE 0x00000002
inline UINT_PTR SetTimer(HWND, UINT_PTR id, UINT, TIMERPROC) { return id; }
inline BOOL KillTimer(HWND, UINT_PTR) { return TRUE; }
inline BOOL TrackMouseEvent(TRACKMOUSEEVENT*) { return TRUE; }
inline BOOL ScreenToClient(HWND, POINT*) { return TRUE; }
#endif
