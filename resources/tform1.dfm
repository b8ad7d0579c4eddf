object Form1: TForm1
  Left = 116
  Top = 203
  ClientWidth = 640
  ClientHeight = 90
  BorderStyle = bsDialog
  BorderIcons = []
  Caption = 'tonequill'
  Color = clBlack
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Icon = 'MAINICON'
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 13
  object Panel1: TPanel
    Left = 15
    Top = 0
    Width = 610
    Height = 90
    BevelWidth = 4
    Color = clBtnFace
    TabOrder = 0
    object ExitButton: TSpeedButton
      Left = 568
      Top = 10
      Width = 16
      Height = 14
      Hint = 'Exit'
      Glyph = 'EXIT'
      ParentShowHint = False
      ShowHint = True
      OnClick = ExitButtonClick
    end
    object Bevel1: TBevel
      Left = 595
      Top = 10
      Width = 7
      Height = 70
      Shape = bsBox
      Style = bsRaised
    end
    object Bevel2: TBevel
      Left = 8
      Top = 10
      Width = 7
      Height = 70
      Shape = bsBox
      Style = bsRaised
    end
    object Label1: TLabel
      Left = 502
      Top = 28
      Caption = 'tone'
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'Arial Black'
      Font.Style = [fsBold]
    end
    object WavButton: TSpeedButton
      Left = 422
      Top = 64
      Width = 16
      Height = 16
      Hint = 'Play WAV'
      GroupIndex = 1
      Glyph = 'WAV'
      ParentShowHint = False
      ShowHint = True
      OnClick = WavButtonClick
    end
    object MIDIButton: TSpeedButton
      Left = 443
      Top = 64
      Width = 16
      Height = 16
      Hint = 'Play MIDI'
      GroupIndex = 1
      Glyph = 'MIDI'
      ParentShowHint = False
      ShowHint = True
      OnClick = MIDIButtonClick
    end
    object CDButton: TSpeedButton
      Left = 464
      Top = 64
      Width = 16
      Height = 16
      Hint = 'Play CD'
      GroupIndex = 1
      Glyph = 'CD'
      ParentShowHint = False
      ShowHint = True
      OnClick = CDButtonClick
    end
    object Label2: TLabel
      Left = 520
      Top = 45
      Caption = 'WAV Player'
      Font.Color = clBlack
      Font.Height = -9
      Font.Name = 'Times New Roman'
      Font.Style = []
    end
    object Label3: TLabel
      Left = 520
      Top = 59
      Caption = 'MIDI Player'
      Font.Color = clBlack
      Font.Height = -9
      Font.Name = 'Times New Roman'
      Font.Style = []
    end
    object Label4: TLabel
      Left = 524
      Top = 72
      Caption = 'CD Player'
      Font.Color = clBlack
      Font.Height = -9
      Font.Name = 'Times New Roman'
      Font.Style = []
    end
    object Label6: TLabel
      Left = 551
      Top = 28
      Caption = 'quill'
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'Arial Black'
      Font.Style = []
    end
    object Panel2: TPanel
      Left = 50
      Top = 10
      Width = 450
      Height = 52
      BevelWidth = 1
      Color = clBlack
      TabOrder = 0
      object Time: TLabel
        Left = 10
        Top = 8
        Caption = '00:00'
        Color = clBlack
        Font.Color = clAqua
        Font.Height = -27
        Font.Name = 'OCRB'
        Font.Style = []
      end
      object Trk: TLabel
        Left = 104
        Top = 8
        Caption = 'Trk 0'
        Color = clBlack
        Transparent = True
        Font.Color = clAqua
        Font.Height = -11
        Font.Name = 'Times New Roman'
        Font.Style = []
      end
      object TrkLength: TLabel
        Left = 152
        Top = 8
        Caption = 'Trk Length: 00:00'
        Color = clBlack
        Font.Color = clAqua
        Font.Height = -11
        Font.Name = 'Times New Roman'
        Font.Style = []
      end
      object Trks: TLabel
        Left = 104
        Top = 24
        Caption = 'Trks 0'
        Color = clBlack
        Transparent = True
        Font.Color = clAqua
        Font.Height = -11
        Font.Name = 'Times New Roman'
        Font.Style = []
      end
      object CDLength: TLabel
        Left = 152
        Top = 24
        Caption = 'CD Length: 00:00'
        Color = clBlack
        Font.Color = clAqua
        Font.Height = -11
        Font.Name = 'Times New Roman'
        Font.Style = []
      end
      object Status: TLabel
        Left = 272
        Top = 8
        Caption = ''
        Color = clBlack
        Font.Color = clAqua
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
      end
      object ProgressBar1: TProgressBar
        Left = 10
        Top = 40
        Width = 430
        Height = 11
        Min = 0
        Max = 100
        TabOrder = 0
      end
    end
    object EndButton: TBitBtn
      Left = 182
      Top = 64
      Width = 44
      Height = 25
      Hint = 'Stop'
      Enabled = False
      Glyph = 'STOP'
      ParentShowHint = False
      ShowHint = True
      TabOrder = 1
      OnClick = EndButtonClick
    end
    object PlayButton: TBitBtn
      Left = 94
      Top = 64
      Width = 44
      Height = 25
      Hint = 'Play'
      Enabled = False
      Glyph = 'PLAY'
      ParentShowHint = False
      ShowHint = True
      TabOrder = 2
      OnClick = PlayButtonClick
    end
    object PauseButton: TBitBtn
      Left = 138
      Top = 64
      Width = 44
      Height = 25
      Hint = 'Pause'
      Enabled = False
      Glyph = 'PAUSE'
      ParentShowHint = False
      ShowHint = True
      TabOrder = 3
      OnClick = PauseButtonClick
    end
    object EjectButton: TBitBtn
      Left = 285
      Top = 64
      Width = 44
      Height = 25
      Hint = 'Eject CD'
      Glyph = 'EJECT'
      ParentShowHint = False
      ShowHint = True
      TabOrder = 4
      OnClick = EjectButtonClick
    end
    object BackButton: TBitBtn
      Left = 50
      Top = 64
      Width = 44
      Height = 25
      Hint = 'Go to last track'
      Enabled = False
      Glyph = 'BACK'
      ParentShowHint = False
      ShowHint = True
      TabOrder = 5
      OnClick = BackButtonClick
    end
    object NextButton: TBitBtn
      Left = 226
      Top = 64
      Width = 44
      Height = 25
      Hint = 'Go to next track'
      Enabled = False
      Glyph = 'NEXT'
      ParentShowHint = False
      ShowHint = True
      TabOrder = 6
      OnClick = NextButtonClick
    end
  end
  object MediaPlayer1: TMediaPlayer
    DeviceType = dtAutoSelect
    AutoOpen = False
    AutoRewind = True
    Shareable = False
    Visible = False
    OnNotify = MediaPlayer1Notify
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 250
    OnTimer = Timer1Timer
  end
  object OpenDialog1: TOpenDialog
    Filter = 'Audio Wave File|*.wav|All Files|*.*'
    FilterIndex = 1
    Options = [ofFileMustExist]
    Title = 'Open Wave File'
  end
  object Timer2: TTimer
    Enabled = False
    Interval = 200
    OnTimer = Timer2Timer
  end
  object OpenDialog2: TOpenDialog
    Filter = 'MIDI Sequence|*.mid; *.rmi|All Files|*.*'
    FilterIndex = 1
    Options = [ofFileMustExist]
    Title = 'Open MIDI File'
  end
end
