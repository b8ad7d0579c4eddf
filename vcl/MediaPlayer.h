// TMediaPlayer: the media player component. It keeps one MCI device open at a time and turns each
// of its operations into MCI requests on that device. Opening raises EMCIDeviceError with the MCI
// error text; operations that need a device raise "No MCI device open" without one; every other
// MCI error is kept in Error() and not raised. The component never shows a button bar of its own:
// the form-description properties of one (Visible, VisibleButtons, bounds) are accepted and kept.
//
// Notifications: with Notify set, the next operation is sent with MCI_NOTIFY, and Notify is reset
// after it. When the device posts the notification (a play's when its run ends), NotifyValue says
// how the request ended and OnNotify runs on the message loop; after a failure, Error() and
// ErrorMessage() tell why. OnStateChange, the class library's own addition, runs after each
// operation and whenever the device's state changes by itself (a run ends, a disc's next track
// begins, a disc has been read): what a view of the player follows instead of asking.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mci/mci.h"
#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

class EMCIDeviceError : public Exception {
  public:
    using Exception::Exception;
};

enum TMPDeviceTypes {
    dtAutoSelect,
    dtAVIVideo,
    dtCDAudio,
    dtDAT,
    dtDigitalVideo,
    dtMMMovie,
    dtOther,
    dtOverlay,
    dtScanner,
    dtSequencer,
    dtVCR,
    dtVideodisc,
    dtWaveAudio
};

enum TMPTimeFormats {
    tfMilliseconds,
    tfHMS,
    tfMSF,
    tfFrames,
    tfSMPTE24,
    tfSMPTE25,
    tfSMPTE30,
    tfSMPTE30Drop,
    tfBytes,
    tfSamples,
    tfTMSF
};

enum TMPModes { mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen };

enum TMPNotifyValues { nvSuccessful, nvSuperseded, nvAborted, nvFailure };

class TMediaPlayer : public TComponent {
  public:
    explicit TMediaPlayer(TComponent* AOwner);
    ~TMediaPlayer() override;

    TMPDeviceTypes DeviceType = dtAutoSelect;
    std::string FileName;
    bool AutoOpen = false;
    bool AutoRewind = true;
    bool Shareable = false;
    bool Visible = true;
    std::vector<std::string> VisibleButtons;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Notify = false;
    TMPNotifyValues NotifyValue = nvSuccessful;
    TNotifyEvent OnNotify;
    TNotifyEvent OnStateChange;

    void Open();
    void Close();
    void Play();
    void Pause();
    void Stop();
    void Next();
    void Previous();
    void Eject();
    void Rewind();

    TMPTimeFormats TimeFormat();
    void SetTimeFormat(TMPTimeFormats format);
    std::uint32_t Position(); // no device needed: without one the answer is 0
    void SetPosition(std::uint32_t position);
    std::uint32_t Length();
    std::uint32_t Tracks();
    std::uint32_t TrackLength(int track);
    std::uint32_t TrackPosition(int track); // where the track starts, in the time format
    TMPModes Mode();
    // The track the position is in (CD audio).
    std::uint32_t CurrentTrack();
    // The medium's texts (a disc's CD-TEXT, or its cue sheet's lines), in UTF-8: the disc's for
    // track 0, else that track's. Empty where the medium has none, or cannot say.
    std::string Title(int track = 0);
    std::string Performer(int track = 0);
    // Why the medium in the device cannot be played, in words that name the file at fault (a disc
    // image refused: its sheet, the file, what is wrong); empty when nothing is refused or no
    // device is open. Leaves Error() as it was.
    std::string RefusalReason() const;
    // The class library's own addition: the volume of the program's sound output, 0 to 1000 (as
    // the piece is), the same for every player and device, open or not; kept for the run. A change
    // made outside the program (a mixer) is followed, and runs OnStateChange.
    static std::uint32_t OutputVolume();
    static void SetOutputVolume(std::uint32_t thousandths);

    MCIDEVICEID DeviceID() const { return deviceId_; }
    MCIERROR Error() const { return error_; }
    std::string ErrorMessage() const;
    bool CanEject() const { return canEject_; }

    void SetProperty(const std::string& name, const TValue& value) override;
    bool SetEvent(const std::string& name, TNotifyEvent handler) override;
    void Loaded() override;

  private:
    class Notifications;
    // MCI_NOTIFY when Notify is set, which it resets: the flags of the operation's own request.
    std::uintptr_t TakeNotify();
    // Posts OnStateChange once, after the operation at hand.
    void Changed();
    void Notified(unsigned value);
    void RequireDevice() const;
    MCIERROR Send(unsigned message, std::uintptr_t flags, void* params);
    std::uint32_t Status(std::uint32_t item, std::uintptr_t flags = 0, std::uint32_t track = 0);
    std::string Info(std::uintptr_t which, int track);
    bool AskCanEject();
    bool AtEnd();
    void PlayFrom(std::uint32_t position, std::uintptr_t notify);
    void SeekTo(std::uint32_t position, std::uintptr_t notify);
    void NextTrack(std::uintptr_t notify);
    void PreviousTrack(std::uintptr_t notify);

    MCIDEVICEID deviceId_ = 0;
    bool canEject_ = false;
    MCIERROR error_ = 0;
    bool changePosted_ = false;
};
