object Form1: TForm1
  Left = 305
  Top = 320
  ClientWidth = 170
  ClientHeight = 22
  BorderStyle = bsDialog
  BorderIcons = []
  Caption = 'Pipquill'
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Icon = 'MAINICON'
  PopupMenu = PopupMenu1
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 13
  object MediaPlayer1: TMediaPlayer
    Left = 0
    Top = 0
    Width = 253
    Height = 30
    VisibleButtons = []
    AutoOpen = True
    DeviceType = dtCDAudio
    Visible = False
    OnNotify = MediaPlayer1Notify
  end
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 150
    Height = 22
    BevelOuter = bvNone
    Caption = ''
    TabOrder = 0
    object BackButton: TSpeedButton
      Left = 0
      Top = 0
      Width = 25
      Height = 22
      Hint = 'Previous Track'
      Glyph = 'MINI_BACK'
      ParentShowHint = False
      ShowHint = True
      OnClick = BackButtonClick
    end
    object PlayButton: TSpeedButton
      Left = 25
      Top = 0
      Width = 25
      Height = 22
      Hint = 'Play'
      Glyph = 'MINI_PLAY'
      ParentShowHint = False
      ShowHint = True
      OnClick = PlayButtonClick
    end
    object PauseButton: TSpeedButton
      Left = 50
      Top = 0
      Width = 25
      Height = 22
      Hint = 'Pause'
      Enabled = False
      Glyph = 'MINI_PAUSE'
      ParentShowHint = False
      ShowHint = True
      OnClick = PauseButtonClick
    end
    object StopButton: TSpeedButton
      Left = 75
      Top = 0
      Width = 25
      Height = 22
      Hint = 'Stop'
      Enabled = False
      Glyph = 'MINI_STOP'
      ParentShowHint = False
      ShowHint = True
      OnClick = StopButtonClick
    end
    object NextButton: TSpeedButton
      Left = 100
      Top = 0
      Width = 25
      Height = 22
      Hint = 'Next Track'
      Glyph = 'MINI_NEXT'
      ParentShowHint = False
      ShowHint = True
      OnClick = NextButtonClick
    end
    object EjectButton: TSpeedButton
      Left = 125
      Top = 0
      Width = 25
      Height = 22
      Hint = 'Eject'
      Glyph = 'MINI_EJECT'
      ParentShowHint = False
      ShowHint = True
    end
  end
  object PopupMenu1: TPopupMenu
    object Play1: TMenuItem
      Caption = '&Play'
      OnClick = Play1Click
    end
    object Next1: TMenuItem
      Caption = 'P&ause'
      OnClick = Next1Click
    end
    object Stop1: TMenuItem
      Caption = '&Stop'
      OnClick = Stop1Click
    end
    object Next2: TMenuItem
      Caption = '&Next Track'
      OnClick = Next2Click
    end
    object PreviousTrack1: TMenuItem
      Caption = 'P&revious Track'
      OnClick = PreviousTrack1Click
    end
    object Eject1: TMenuItem
      Caption = '&Eject'
      OnClick = Eject1Click
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object Exit1: TMenuItem
      Caption = 'E&xit'
      OnClick = Exit1Click
    end
  end
end
